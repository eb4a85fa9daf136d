// WebPage's highlight popup, colour digits and elements by tag in the real
// engine: the popup drawn over the page as the legacy popup was.

#include <QWebEngineView>

#include "page_fixture.h"

namespace {

// #anchor sits at 100, 50 in a body without margin, the base for the anchored positions below. The
// doctype puts this page in standards mode, so a popup document that reports BackCompat has a mode
// of its own.
const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Popup page</title>
<style>body { margin: 0 } #anchor { position: absolute; left: 100px; top: 50px; width: 20px; height: 10px }</style>
</head>
<body><a href="/one">one</a> <a href="/two">two</a><div id=anchor></div><p id=own>own</p></body></html>)";

class PopupTest : public PageFixture {
protected:
    void SetUp() override
    {
        // Moves the window away from the screen's origin, so that screen and view coordinates
        // differ and a missing conversion between them would show.
        window.move(200, 150);
        ASSERT_TRUE(open("/popup", kPage));
    }

    // The popup's frame in the page, as the page lays it out and paints it.
    QVariantMap popupFrame()
    {
        // Takes the first iframe placed directly under the html element, outside the body. Without
        // one the map is empty, and its values then read as false, 0 or "". The result is a
        // snapshot, so call this again after each change to the popup.
        return js(R"((function () {
            const frame = document.querySelector('html > iframe');
            if (!frame) return {};
            const box = frame.getBoundingClientRect();
            const body = frame.contentDocument.body;
            const style = frame.contentWindow.getComputedStyle(body);
            return { left: box.left, top: box.top, width: box.width, height: box.height,
                     shown: getComputedStyle(frame).display !== 'none',
                     mode: frame.contentDocument.compatMode, html: body.innerHTML,
                     background: style.backgroundColor, borderStyle: style.borderTopStyle,
                     borderWidth: style.borderTopWidth, borderColor: style.borderLeftColor };
        })())")
            .toMap();
    }

    // The view's top left corner in screen coordinates. Adding an offset to it gives a screen
    // position whose place within the page is that offset.
    QPoint viewOnScreen() const { return browser->view()->mapToGlobal(QPoint(0, 0)); }
};

} // namespace

TEST_F(PopupTest, html_color_writes_red_green_blue_in_two_digits_each)
{
    // The lowest byte of the number is red and is written first: 0x050A0F has 0F, 0A and 05 from
    // the low end up and gives "0F0A05". With -1 all the bits are set, which gives "FFFFFF".
    const auto check = [&](int colour, const char* digits) { EXPECT_EQ(page.htmlColor(colour), digits) << colour; };
    check(0x0000FF, "FF0000");
    check(0xFF0000, "0000FF");
    check(0x050A0F, "0F0A05");
    check(0, "000000");
    check(-1, "FFFFFF");
    check(0x12345678, "785634"); // the highest byte plays no part
}

TEST_F(PopupTest, elements_by_tag_name_gives_the_documents_collection)
{
    EXPECT_EQ(page.elementsByTagName("a").readNumber("length"), 2);
    // Positions in the collection count from 0, so 1 is the second link. Its href comes back as
    // the full address although the page's HTML has only "/two".
    EXPECT_EQ(page.elementsByTagName("a").callObject("item", {AutoVariant(1.0)}).readText("href"),
              server.url("/two").toString().toStdString());
    EXPECT_EQ(page.elementsByTagName("blink").readNumber("length"), 0);
    // A tag with no match still gives a collection, one of length 0. Only the page that was never
    // attached gives an empty object.
    EXPECT_FALSE(page.elementsByTagName("blink").isEmpty());
    EXPECT_TRUE(WebPage().elementsByTagName("a").isEmpty());
}

TEST_F(PopupTest, colours_and_border_take_effect_as_given_or_left_out)
{
    struct Case {
        const char* what;
        // An empty optional means the argument was left out and the default applies. A given 0 is
        // a value in its own right: black for a colour, no border for the width.
        std::optional<int> background, borderWidth, borderColor;
        const char* computedBackground;
        const char* computedWidth;
        const char* computedBorderColor;
    };
    // The first row shows the defaults: white background, a border of 1px, border colour 192, 192,
    // 192. The other rows change one or two values and expect the rest to keep these. 0x0000FF
    // gives red because red is the lowest byte, and 0x00FF00 gives green.
    const Case cases[] = {
        {"all left out", {}, {}, {}, "rgb(255, 255, 255)", "1px", "rgb(192, 192, 192)"},
        {"a given 0 is black", 0, {}, {}, "rgb(0, 0, 0)", "1px", "rgb(192, 192, 192)"},
        {"red is the lowest byte", 0x0000FF, {}, {}, "rgb(255, 0, 0)", "1px", "rgb(192, 192, 192)"},
        {"width given, colour left out", {}, 3, {}, "rgb(255, 255, 255)", "3px", "rgb(192, 192, 192)"},
        {"a given width 0", {}, 0, {}, "rgb(255, 255, 255)", "0px", "rgb(192, 192, 192)"},
        {"border colour given", {}, 2, 0x00FF00, "rgb(255, 255, 255)", "2px", "rgb(0, 255, 0)"},
    };
    for (const auto& c : cases) {
        // A fresh page for each case, since popupFrame reads the first matching iframe and could
        // otherwise pick up the popup of an earlier case.
        ASSERT_TRUE(open("/popup", kPage));
        const QPoint view = viewOnScreen();
        const AutoObject popup =
            page.showPopup(view.x() + 10, view.y() + 20, 120, 60, "<b>hi</b>", c.background, c.borderWidth, c.borderColor);
        ASSERT_FALSE(popup.isEmpty()) << c.what;
        const QVariantMap frame = popupFrame();
        EXPECT_EQ(frame.value("background").toString(), c.computedBackground) << c.what;
        EXPECT_EQ(frame.value("borderStyle").toString(), "solid") << c.what;
        EXPECT_EQ(frame.value("borderWidth").toString(), c.computedWidth) << c.what;
        EXPECT_EQ(frame.value("borderColor").toString(), c.computedBorderColor) << c.what;
        EXPECT_EQ(frame.value("html").toString(), "<b>hi</b>") << c.what;
        // BackCompat is the browser's name for quirks mode, so the popup's document is laid out by
        // the old rules even though the page around it is not.
        EXPECT_EQ(frame.value("mode").toString(), "BackCompat") << c.what;
    }
}

TEST_F(PopupTest, shown_at_screen_coordinates_or_beside_an_anchor_moved_and_hidden_again)
{
    const QPoint view = viewOnScreen();
    // The position is given in screen coordinates, so the popup should land at 30, 40 within the
    // page once the view's own place on the screen is taken off.
    const AutoObject popup = page.showPopup(view.x() + 30, view.y() + 40, 150, 70, "text");
    QVariantMap frame = popupFrame();
    EXPECT_TRUE(frame.value("shown").toBool());
    EXPECT_EQ(frame.value("left").toDouble(), 30);
    EXPECT_EQ(frame.value("top").toDouble(), 40);
    EXPECT_EQ(frame.value("width").toDouble(), 150);
    EXPECT_EQ(frame.value("height").toDouble(), 70);
    EXPECT_TRUE(popup.readVariant("isOpen").boolean());

    // A second show moves it.
    popup.call("show", {AutoVariant(view.x() + 5), AutoVariant(view.y() + 6), AutoVariant(40), AutoVariant(30)});
    // Read again because the earlier map still holds the old position. The same popup object is
    // shown a second time, so its frame should have moved.
    frame = popupFrame();
    EXPECT_EQ(frame.value("left").toDouble(), 5);
    EXPECT_EQ(frame.value("top").toDouble(), 6);
    EXPECT_EQ(frame.value("width").toDouble(), 40);

    page.hidePopup(popup);
    // A popup whose iframe had been removed altogether would pass as well, because a missing
    // "shown" also converts to false.
    EXPECT_FALSE(popupFrame().value("shown").toBool());
    EXPECT_FALSE(popup.readVariant("isOpen").boolean());

    // Relative to the anchor element, whatever the view's place on the screen.
    ASSERT_TRUE(open("/popup", kPage));
    const AutoObject anchor = page.findElement("anchor", 0);
    // With an anchor the position counts from the element's corner and not from the screen: 100 +
    // 10 = 110 across and 50 + 20 = 70 down. The three empty optionals only fill the places before
    // the anchor.
    const AutoObject anchored = page.showPopup(10, 20, 50, 40, "x", std::nullopt, std::nullopt, std::nullopt, anchor);
    frame = popupFrame();
    EXPECT_EQ(frame.value("left").toDouble(), 110);
    EXPECT_EQ(frame.value("top").toDouble(), 70);
    page.hidePopup(anchored);
    EXPECT_FALSE(popupFrame().value("shown").toBool());
}

TEST_F(PopupTest, a_zoomed_page_shows_the_popup_at_the_same_screen_place_and_size)
{
    // The window's browser zooms a page wider than itself out to fit.
    browser->view()->setZoomFactor(0.8);
    ASSERT_TRUE(open("/popup", kPage));
    const QPoint view = viewOnScreen();
    const AutoObject popup = page.showPopup(view.x() + 40, view.y() + 32, 160, 80, "text");
    QVariantMap frame = popupFrame();
    EXPECT_DOUBLE_EQ(frame.value("left").toDouble(), 50);
    EXPECT_DOUBLE_EQ(frame.value("top").toDouble(), 40);
    EXPECT_DOUBLE_EQ(frame.value("width").toDouble(), 200);
    EXPECT_DOUBLE_EQ(frame.value("height").toDouble(), 100);
    page.hidePopup(popup);

    ASSERT_TRUE(open("/popup", kPage));
    const AutoObject anchor = page.findElement("anchor", 0);
    const AutoObject anchored = page.showPopup(8, 16, 40, 40, "x", std::nullopt, std::nullopt, std::nullopt, anchor);
    frame = popupFrame();
    EXPECT_DOUBLE_EQ(frame.value("left").toDouble(), 110);
    EXPECT_DOUBLE_EQ(frame.value("top").toDouble(), 70);
    page.hidePopup(anchored);
}

TEST_F(PopupTest, show_gets_the_anchor_only_when_one_was_given)
{
    // Records how many arguments each show of a popup receives.
    programJs(R"(
      window.showArguments = [];
      const made = window.createPopup;
      window.createPopup = function () {
        const popup = made.call(window);
        const show = popup.show;
        popup.show = function () { showArguments.push(arguments.length); return show.apply(popup, arguments); };
        return popup;
      };)");
    // Without an anchor, show must receive just x, y, width and height, four arguments. The call
    // below adds the anchor as a fifth, and the two counts are recorded in that order.
    page.showPopup(0, 0, 10, 10, "a");
    page.showPopup(0, 0, 10, 10, "b", 0, 0, 0, page.findElement("anchor", 0));
    EXPECT_EQ(programJs("showArguments").toList(), (QVariantList{4, 5}));
}

TEST_F(PopupTest, the_legacy_reading_of_colours_stays_inside_the_popup)
{
    // A popup has to be shown first, so that its reading of colours is in use when the page's
    // style is tried. "C0C0C0" without a hash is no valid CSS colour, so the page's engine drops
    // the whole border and it reads back as "".
    page.showPopup(0, 0, 10, 10, "a");
    // The page's own styles keep our engine's reading.
    EXPECT_EQ(js("const own = document.getElementById('own'); own.style.border = 'solid C0C0C0 1px'; own.style.border")
                  .toString(),
              "");
}

TEST_F(PopupTest, an_unbound_page_shows_no_popup)
{
    // Never attached, so there is no document to draw over: showPopup gives an empty object, and
    // hiding an empty object has to pass without harm.
    WebPage unbound;
    EXPECT_TRUE(unbound.showPopup(0, 0, 10, 10, "x").isEmpty());
    unbound.hidePopup(AutoObject{});
}

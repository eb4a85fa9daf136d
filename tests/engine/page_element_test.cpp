// WebPage's element members in the real engine: content read and written
// through one table of properties, focus, the element at a point, showing
// and hiding, and document properties read with an argument.

#include "page_fixture.h"
#include "test_support.h"

namespace {

// Fixture data the tests below depend on. With no body margin, #spot covers x 200 up to but not
// including 240, and y 100 up to but not including 130. #blocky carries an inline display and
// #natural has none, which the showing tests tell apart.
const QByteArray kElements = R"(<html><head><title>Elements</title>
<style>body { margin: 0 } #spot { position: absolute; left: 200px; top: 100px; width: 40px; height: 30px }</style>
</head><body>
<div id=box><b>Bold</b> &amp; text</div>
<p id=zh>中文内容</p>
<p id=target>old</p>
<div id=spot>spot</div>
<input id=field value=typed>
<input type=password id=secret value=pw>
<input type=checkbox id=tick checked>
<input type=hidden id=stash value=s>
<span id=plain>span</span>
<span id=blocky style="display: inline-block">blocky</span>
<div id=natural>natural</div>
</body></html>)";

// GoogleTest builds a new object for each test, so each starts with its own server, window and
// freshly loaded page. A failed load in SetUp ends that test before its body runs.
class ElementTest : public PageFixture {
protected:
    void SetUp() override { ASSERT_TRUE(open("/elements", kElements)); }

    // The lookup runs against the document that page is attached to now, so look the element up
    // again after each open() rather than keeping the object across a reload.
    AutoObject element(const char* id) { return page.findElement(id, 0); }
    // Asks the page's DOM directly instead of going through WebPage, so the check does not rest on
    // the code being tested.
    QString typeOf(const char* id) { return js(QString("document.getElementById('%1').type").arg(id)).toString(); }
    // Reads the inline style only, not the computed one: a div that is laid out as a block by
    // default still gives "" here.
    QString displayOf(const char* id)
    {
        return js(QString("document.getElementById('%1').style.display").arg(id)).toString();
    }
};

} // namespace

TEST_F(ElementTest, reads_inner_and_outer_html_and_text)
{
    using Read = Text (WebPage::*)(const AutoObject&);
    struct Case {
        Read read;
        const char* id;
        Text expected;
    };
    // The last row looks up an id the page does not have: findElement then yields an object whose
    // HTML reads as empty text.
    const Case cases[] = {
        {&WebPage::innerHtml, "box", "<B>Bold</B> &amp; text"}, // as the legacy writer writes it
        {&WebPage::outerHtml, "box", "<DIV id=box><B>Bold</B> &amp; text</DIV>"},
        {&WebPage::innerText, "box", "Bold & text"},
        {&WebPage::outerText, "box", "Bold & text"},
        {&WebPage::innerText, "zh", G("中文内容")},
        {&WebPage::innerHtml, "nothing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ((page.*c.read)(element(c.id)), c.expected) << c.id;
}

TEST_F(ElementTest, writes_inner_and_outer_html_and_text)
{
    using Write = bool (WebPage::*)(const AutoObject&, const Text&);
    struct Case {
        Write write;
        Text text;
        const char* pageSees; // the body's HTML around the written part
    };
    // The same "<i>" shows the difference between the setters: as HTML it becomes an element, as
    // text it must come back escaped as &lt;i&gt;. The outer setters replace the paragraph itself,
    // so the text case expects no tag around the result.
    const Case cases[] = {
        {&WebPage::setInnerHtml, "<i>new</i>", "<p id=\"target\"><i>new</i></p>"},
        {&WebPage::setInnerText, "<i>", "<p id=\"target\">&lt;i&gt;</p>"},
        {&WebPage::setOuterHtml, "<span id=\"target\">swapped</span>", "<span id=\"target\">swapped</span>"},
        {&WebPage::setOuterText, G("替换"), "替换"},
    };
    for (const auto& c : cases) {
        // Reloaded for each case because the writes change the page for good. After setOuterText,
        // for instance, no element with the id target would be left to find.
        ASSERT_TRUE(open("/elements", kElements));
        EXPECT_TRUE((page.*c.write)(element("target"), c.text)) << c.pageSees;
        EXPECT_TRUE(js("document.body.innerHTML").toString().contains(QString::fromUtf8(c.pageSees))) << c.pageSees;
        EXPECT_FALSE((page.*c.write)(AutoObject{}, c.text)) << c.pageSees;
    }
}

TEST_F(ElementTest, focus_and_the_element_at_a_point)
{
    page.focusElement(element("field"));
    EXPECT_EQ(js("document.activeElement.id").toString(), "field");
    // Focusing an empty object must leave the focus where it was, so the field is still the active
    // element afterwards.
    page.focusElement(AutoObject{});
    EXPECT_EQ(js("document.activeElement.id").toString(), "field");

    EXPECT_EQ(page.elementAtPoint(210, 110).readText("id"), "spot");
    // The last pixel inside #spot on both axes: 200 + 40 - 1 = 239 and 100 + 30 - 1 = 129. The
    // next check, at x 241, lies just past the right edge.
    EXPECT_EQ(page.elementAtPoint(239, 129).readText("id"), "spot");
    EXPECT_NE(page.elementAtPoint(241, 110).readText("id"), "spot");
    // A point outside the view gives an empty object, and so does any point asked of a page that
    // was never attached.
    EXPECT_TRUE(page.elementAtPoint(-5, 10).isEmpty());
    EXPECT_TRUE(WebPage().elementAtPoint(210, 110).isEmpty());
}

TEST_F(ElementTest, hiding_and_showing_again_restores_what_hiding_replaced)
{
    struct Step {
        const char* id;
        bool visible;
        const char* type;    // nullptr: not an input
        const char* display; // the style's display afterwards
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Hiding remembers the old value and showing uses it up. Hiding tick twice must not store
    // "hidden" over "checkbox". Blocky goes inline-block, none, inline-block, and a second show
    // finds nothing remembered and falls back to "block". Natural had an empty display, which is
    // restored as empty and not as "block".
    const Case cases[] = {
        {"a password stays a password", {{"secret", false, "hidden", ""}, {"secret", true, "password", ""}}},
        {"a check box stays a check box", {{"tick", false, "hidden", ""}, {"tick", true, "checkbox", ""}}},
        {"hidden twice, shown once", {{"tick", false, "hidden", ""}, {"tick", false, "hidden", ""},
                                      {"tick", true, "checkbox", ""}}},
        {"an input never hidden by us", {{"stash", true, "text", ""}}},
        {"an input hidden already before", {{"stash", false, "hidden", ""}, {"stash", true, "text", ""}}},
        {"a span never hidden", {{"plain", true, nullptr, "block"}}},
        {"an inline block", {{"blocky", false, nullptr, "none"}, {"blocky", true, nullptr, "inline-block"}}},
        {"no display of its own", {{"natural", false, nullptr, "none"}, {"natural", true, nullptr, ""}}},
        {"shown twice", {{"blocky", false, nullptr, "none"}, {"blocky", true, nullptr, "inline-block"},
                         {"blocky", true, nullptr, "block"}}},
    };
    for (const auto& c : cases) {
        // Several cases use the same element, so a fresh document keeps what one case hid or
        // showed from reaching the next.
        ASSERT_TRUE(open("/elements", kElements));
        for (const auto& step : c.steps) {
            // A page object of its own for each step, as each handler makes one.
            WebPage handler;
            // Since the object that hides is gone by the time another one shows, the remembered
            // value has to outlive the WebPage that stored it.
            ASSERT_TRUE(handler.attach(std::nullopt, browser->nativeWindow()));
            EXPECT_TRUE(handler.showElement(handler.findElement(step.id, 0), step.visible)) << c.what;
            if (step.type) {
                EXPECT_EQ(typeOf(step.id), step.type) << c.what;
            }
            // For inputs the expected display stays "" throughout: they are hidden by changing
            // their type, not their style.
            EXPECT_EQ(displayOf(step.id), step.display) << c.what;
        }
    }
    EXPECT_FALSE(page.showElement(AutoObject{}, true));
}

TEST_F(ElementTest, document_property_reads_with_exactly_one_argument)
{
    // The function reports how it was called: one empty argument gives "1:", while no argument at
    // all would give "0:none". It is defined in the program's script world because that is where
    // WebPage's calls run.
    programJs("document.argumentsSeen = function () {"
              "  return arguments.length + ':' + (arguments[0] === undefined ? 'none' : arguments[0]); }");
    EXPECT_EQ(page.documentProperty("argumentsSeen", ""), "1:");
    EXPECT_EQ(page.documentProperty("argumentsSeen", "x"), "1:x");
    // An ordinary property is read as it is and the argument has no effect. An unknown name, or a
    // page never attached, gives empty text.
    EXPECT_EQ(page.documentProperty("title", "ignored"), "Elements");
    EXPECT_EQ(page.documentProperty("nothing", "x"), "");
    EXPECT_EQ(WebPage().documentProperty("title", ""), "");
}

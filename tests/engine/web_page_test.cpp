// WebPage in the real engine: binding to a browser control's document
// through the window tree, and the page text, field, link and button
// operations on pages served over loopback.

#include "page/web_page.h"

#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/legacy_html_reply.h"
#include "platform/file_io.h"
#include "marketplace/pending_deals.h"
#include "platform_qt/web_engine_automation.h"
#include "test_support.h"
#include "text/text_services.h"

namespace {

// Links, inputs, divs and buttons record a click in window.clicked under their id and cancel the
// default action, so a clicked link or submit button does not leave the page and one load serves a
// whole table of cases. The order of the elements matters: tests pick links and buttons by
// position, and b1 has to stand before i7, which bears the same name.
const QByteArray kFormPage = R"(<html><head><title>Form page</title>
<script>
  window.clicked = [];
  function hit(e) { clicked.push(e.currentTarget.id || e.currentTarget.name || e.currentTarget.value); e.preventDefault(); }
  document.addEventListener('DOMContentLoaded', function () {
    for (const el of document.querySelectorAll('a, input, div, button')) el.addEventListener('click', hit);
  });
</script></head>
<body>
<input type=hidden id=total value=25>
<textarea name=ratecontent id=rc></textarea>
<div id=plain>not a link</div>
<a id=l1 href="/first">First page</a>
<a id=l2 name=second href="/second">Next</a>
<a id=l3 href="/third">NEXT page</a>
<a id=l4 href="/next">next</a>
<input type=text id=i1 value=text1>
<input type=submit id=i2 value="Send it">
<input type=hidden id=i3 value=hidden>
<input type=button id=i4 value=Push src="/img/go.gif">
<input type=image id=i5 src="/img/go.gif" value=img>
<input type=RESET id=i6 value=Reset>
<button id=b1 name=rateSubmit>button element</button>
<input type=submit name=rateSubmit id=i7 value=Rate>
</body></html>)";

// Members are destroyed in reverse order: page first, then window, which deletes its child
// browser, and the server last. window must stay declared above browser, whose initializer takes
// its address.
class WebPageTest : public ::testing::Test {
protected:
    // The pages are served before the first load, and attach follows the load, when the form
    // document is there to bind. A failed ASSERT here makes the framework skip the test body, so
    // tests can rely on page being bound to the form.
    void SetUp() override
    {
        server.serve("/form", kFormPage);
        server.serve("/plain", "<html><head><title>Plain</title></head><body><p>no total here</p></body></html>");
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(browser);
        window.show();
        ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/form")));
        ASSERT_TRUE(page.attach(std::nullopt, browser->nativeWindow()));
    }

    // Gives the ids in click order from the page's global array. Only the form page's script
    // creates that array, so both helpers work only while that page is loaded.
    QStringList clicks() { return evaluateScript(*browser->page(), "clicked").toStringList(); }
    void clearClicks() { evaluateScript(*browser->page(), "clicked.length = 0"); }

    LoopbackServer server;
    QWidget window;
    BrowserControl* browser = new BrowserControl(&window, false);
    WebPage page;
};

} // namespace

TEST_F(WebPageTest, attaches_through_the_outer_window_or_the_document_window)
{
    // The form is reached through three different handles: nativeWindow() in SetUp, the inner view
    // here and the top-level window below. Each has to lead to the same title.
    WebPage viaDocumentWindow;
    EXPECT_TRUE(viaDocumentWindow.attach(std::nullopt, windowHandleOf(browser->view())));
    EXPECT_EQ(viaDocumentWindow.pageText("title"), "Form page");
    EXPECT_EQ(page.pageText("title"), "Form page");
    // Through the top-level window, the walk finds the control inside.
    WebPage viaTopLevel;
    EXPECT_TRUE(viaTopLevel.attach(std::nullopt, windowHandleOf(&window)));
    EXPECT_EQ(viaTopLevel.pageText("title"), "Form page");
}

TEST_F(WebPageTest, attach_with_an_object_shares_it_and_without_anything_fails)
{
    WebPage shared;
    EXPECT_TRUE(shared.attach(page.document()));
    EXPECT_TRUE(shared.document().sharesWith(page.document()));
    // An empty object is not ignored: attach returns false and also drops the document bound just
    // before.
    EXPECT_FALSE(shared.attach(AutoObject{}));
    EXPECT_TRUE(shared.document().isEmpty());

    WebPage untouched;
    EXPECT_FALSE(untouched.attach());
    EXPECT_TRUE(untouched.document().isEmpty());
    // Object and window given: the object wins.
    EXPECT_TRUE(untouched.attach(page.document(), WindowHandle{0}));
}

TEST_F(WebPageTest, windows_without_a_browser_leave_the_page_unbound)
{
    QWidget lone;
    WebPage unbound;
    EXPECT_FALSE(unbound.attach(std::nullopt, windowHandleOf(&lone)));
    EXPECT_FALSE(unbound.attach(std::nullopt, WindowHandle{12345}));
    // 0 is the answer for no browser window found, so a caller has to test for it before using the
    // handle.
    EXPECT_EQ(unbound.findBrowserWindow(windowHandleOf(&lone)), 0u);
    EXPECT_TRUE(unbound.document().isEmpty());
}

TEST_F(WebPageTest, a_class_name_in_another_case_does_not_match)
{
    QWidget parent;
    auto* impostor = new QWidget(&parent);
    // The same widget is tried under both spellings, so the letter case of its class name alone
    // decides: lowered it gives 0, exact it gives the widget's own handle. A plain widget carrying
    // the name is enough, with no browser in it.
    setWindowClassName(impostor, QByteArray(kBrowserDocumentWindowClass.data()).toLower());
    EXPECT_EQ(page.findBrowserWindow(windowHandleOf(&parent)), 0u);
    setWindowClassName(impostor, QByteArray(kBrowserDocumentWindowClass.data()));
    EXPECT_EQ(page.findBrowserWindow(windowHandleOf(&parent)), windowHandleOf(impostor));
}

TEST_F(WebPageTest, nested_browser_windows_are_found_outer_first)
{
    QWidget top;
    // inner hangs below outer's view, and second stands beside outer. The walk goes depth first,
    // so inner is listed before second; a walk level by level would give outer, second, inner.
    auto* outer = new BrowserControl(&top, false);
    auto* inner = new BrowserControl(outer->view(), false);
    auto* second = new BrowserControl(&top, false);
    const WindowHandle outerDocument = windowHandleOf(outer->view());
    const WindowHandle innerDocument = windowHandleOf(inner->view());
    const WindowHandle secondDocument = windowHandleOf(second->view());

    EXPECT_EQ(page.findBrowserWindow(windowHandleOf(&top)), outerDocument);
    std::vector<WindowHandle> all;
    EXPECT_TRUE(page.findAllBrowserWindows(windowHandleOf(&top), all));
    EXPECT_EQ(all, (std::vector<WindowHandle>{outerDocument, innerDocument, secondDocument}));

    // Handles are appended, and the result tells whether the list holds anything, not whether this
    // call found something: with 42 already in it an empty window gives true, with a fresh list
    // false. Pass an empty list when the result is to mean found.
    std::vector<WindowHandle> prefilled{42};
    QWidget empty;
    EXPECT_TRUE(page.findAllBrowserWindows(windowHandleOf(&empty), prefilled));
    EXPECT_EQ(prefilled, std::vector<WindowHandle>{42});
    std::vector<WindowHandle> none;
    EXPECT_FALSE(page.findAllBrowserWindows(windowHandleOf(&empty), none));
}

TEST_F(WebPageTest, page_text_redirects_only_the_two_exact_names)
{
    EXPECT_EQ(page.pageText("title"), "Form page");
    // The title is a property of the document, but outerHTML and innerText belong to elements, so
    // these two names are the ones redirected. The markup is written with tag names in capitals,
    // so the search for the lower-case body tag has to ignore case.
    const Text html = page.pageText("outerHTML");
    EXPECT_NE(findText(html, "<body>", 1, true), -1) << html.substr(0, 200);
    EXPECT_NE(findText(page.pageText("innerText"), "not a link", 1, false), -1);
    // The document itself has no such property.
    EXPECT_EQ(page.pageText("OuterHTML"), "");
}

TEST_F(WebPageTest, the_list_readers_find_their_rows_in_the_page_text_of_a_served_list_page)
{
    const auto sample = readFileBytes(std::filesystem::path(BULKRATE_SAMPLES) / "rating-list.html");
    ASSERT_TRUE(sample);
    // The sample's bytes go out unchanged, so the header has to name their encoding for the
    // Chinese title below to be read correctly.
    server.serve("/list", QByteArray::fromStdString(*sample), "text/html; charset=gbk");
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/list")));
    WebPage list;
    ASSERT_TRUE(list.attach(std::nullopt, browser->nativeWindow()));
    const Text html = list.pageText("outerHTML");
    const auto rows = parsePendingDeals(html, demoSiteConfig());
    ASSERT_EQ(rows.size(), 5u) << html.substr(0, 600);
    EXPECT_EQ(rows[1].title, G("宝宝纯棉连体衣春秋款"));
    EXPECT_EQ(rows[2].dealId, "2023010212345679-1");
    EXPECT_EQ(rows[4].counterpartUin, "20004");
    // The page's own count is read as it stands and need not agree with the rows: here it says 4,
    // against the 5 parsed above.
    EXPECT_EQ(list.fieldValue("total", 0), "4");
    EXPECT_EQ(parseDealListRegion(html, demoSiteConfig()).pageCount, "1");
}

TEST_F(WebPageTest, a_control_that_only_reads_its_pages_reads_them_unlaid_out_as_any)
{
    const auto sample = readFileBytes(std::filesystem::path(BULKRATE_SAMPLES) / "rating-list.html");
    ASSERT_TRUE(sample);
    server.serve("/list", QByteArray::fromStdString(*sample), "text/html; charset=gbk");
    BrowserControl reader(nullptr, false);
    reader.leavePagesUnlaidOut();
    ASSERT_TRUE(loadAndWait(*reader.page(), server.url("/list")));
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/list")));
    // An element without a layout box has no client rectangles, so 0 for the root element means
    // that nothing of the page is laid out, while the ordinary control must give more than 0.
    const QString rendered = "document.documentElement.getClientRects().length";
    EXPECT_EQ(evaluateScript(*reader.page(), rendered).toInt(), 0);
    EXPECT_GT(evaluateScript(*browser->page(), rendered).toInt(), 0);
    // Nothing of it is in the page's markup or among its style sheets.
    const QString sheets = "document.styleSheets.length + ' ' + document.querySelectorAll('style').length";
    EXPECT_EQ(evaluateScript(*reader.page(), sheets), evaluateScript(*browser->page(), sheets));

    WebPage unlaidOut, laidOut;
    ASSERT_TRUE(unlaidOut.attach(std::nullopt, reader.nativeWindow()));
    ASSERT_TRUE(laidOut.attach(std::nullopt, browser->nativeWindow()));
    const std::optional<Text> html = unlaidOut.readPageText("outerHTML");
    ASSERT_TRUE(html.has_value());
    // The two texts must be equal to the last byte, so the written markup may not depend on
    // layout. EXPECT_TRUE keeps a mismatch from printing both pages in full.
    EXPECT_TRUE(*html == laidOut.pageText("outerHTML"));
    EXPECT_EQ(parsePendingDeals(*html, demoSiteConfig()).size(), 5u);
    EXPECT_EQ(unlaidOut.fieldValue("total", 0), "4");
}

TEST_F(WebPageTest, a_page_too_large_to_write_out_within_a_second_is_read_whole)
{
    // About 8 MB of list rows: writing them out takes well over a second.
    const SiteConfig sites = demoSiteConfig();
    std::string html = "<html><head><title>large</title></head><body><table><tbody>";
    // The loop ends on size, not on a number of rows. A row takes at least 153 bytes, so fewer
    // than 55,000 rows reach 8,388,608 bytes and the ids keep their six digits.
    for (int i = 0; html.size() < 8u * 1024 * 1024; ++i) {
        const std::string id = std::to_string(100000 + i);
        html += "<tr><td class=\"tdSide\"><a href=\"" + sites.shopBase + "/item?id=" + id + "\" target=\"_blank\">" + id +
                "</a></td><td><div><a href=\"" + sites.accountBase + "/cgi-bin/rate?sDealID=" + id +
                "\">rate</a></div></td></tr>\n";
    }
    html += "</tbody></table><div id=\"footV3\" class=\"m950\">foot</div></body></html>";
    server.serve("/large", QByteArray::fromStdString(html));
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/large"), 60000));
    WebPage large;
    ASSERT_TRUE(large.attach(std::nullopt, browser->nativeWindow()));

    // Both reads go through one binding, so anything the first long read leaves behind would show
    // in the second. The end of the markup is checked as well as the size, because a text cut
    // short would lose the closing foot.
    for (int read = 1; read <= 2; ++read) {
        const std::optional<Text> text = large.readPageText("outerHTML");
        ASSERT_TRUE(text.has_value()) << "read " << read;
        EXPECT_GT(text->size(), 8u * 1024 * 1024) << "read " << read;
        EXPECT_TRUE(text->ends_with("<DIV id=footV3 class=m950>foot</DIV></BODY></HTML>")) << "read " << read;
    }
}

TEST_F(WebPageTest, a_long_page_read_in_parts_comes_back_as_written_whole)
{
    // Characters beyond the basic plane (two halves each) among others, so
    // that parts of the markup end between the halves of one. Not shown:
    // laying out so many of them without a font for them takes long.
    std::string body;
    // Each step adds three UTF-16 units: the two halves of the first character and one more. The
    // first literal is split because a hex escape takes in all hex digits that follow it, and the
    // letter a is one.
    for (int i = 0; i < 60000; ++i)
        body += i % 2 == 0 ? "\xF0\x9F\x98\x80" "a" : "\xF0\x9F\x98\x80" "\xE4\xB8\xAD";
    server.serve("/parts", QByteArray::fromStdString("<html><head><title>parts</title></head><body><p hidden>" + body +
                                                     "</p><div id=\"footV3\">end</div></body></html>"));
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/parts")));
    WebPage parts;
    ASSERT_TRUE(parts.attach(std::nullopt, browser->nativeWindow()));
    // Checks that the page really splits a pair, taking parts of 65536 units. 58 units of markup
    // precede the text, so the boundary at 65536 falls between two groups of three, but the one at
    // 131072 falls just after a first half. One more unit in front would leave neither boundary
    // inside a pair, and this assertion would stop the test.
    ASSERT_GE(evaluateScript(*browser->page(), "(() => { const t = document.documentElement.outerHTML; let n = 0;"
                                               "for (let at = 65536; at < t.length; at += 65536) {"
                                               "  const c = t.charCodeAt(at - 1); if (c >= 0xd800 && c <= 0xdbff) ++n; }"
                                               "return n; })()")
                  .toInt(),
              1);

    const std::optional<Text> read = parts.readPageText("outerHTML");
    ASSERT_TRUE(read.has_value());
    // The same markup taken out whole and written by the same writer.
    QVariantMap answer =
        evaluateProgramScript(*browser->page(), "__bulkrateAutomation.markup(document, 'outer', [])").toMap();
    // insert replaces the entry m, so the other entries still come from the program's script while
    // the markup is the one taken in a single piece.
    answer.insert("m", evaluateScript(*browser->page(), "document.documentElement.outerHTML"));
    EXPECT_TRUE(*read == writtenLegacyHtml(answer));
    // The character beyond the basic plane has no place in GBK and is written as one question
    // mark, so 60000 of them give 60000. Halves converted apart could add to that count.
    EXPECT_EQ(std::count(read->begin(), read->end(), '?'), 60000);
    EXPECT_TRUE(read->ends_with("<DIV id=footV3>end</DIV></BODY></HTML>"));
    EXPECT_TRUE(read->starts_with("<HTML><HEAD><TITLE>parts</TITLE></HEAD>\r\n<BODY>\r\n<P hidden>?a?"));
}

TEST_F(WebPageTest, a_page_text_that_was_not_read_is_told_from_an_empty_one)
{
    server.serve("/untitled", "<html><head><title></title></head><body></body></html>");
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/untitled")));
    WebPage untitled;
    ASSERT_TRUE(untitled.attach(std::nullopt, browser->nativeWindow()));
    // An empty title gives a value that is empty; an unknown property or a page never bound gives
    // no value. pageText turns all of these into empty text, so a caller that must notice a failed
    // read needs readPageText.
    EXPECT_EQ(untitled.readPageText("title"), Text{});
    EXPECT_EQ(untitled.readPageText("outerHTML"), "<HTML><HEAD><TITLE></TITLE></HEAD>\r\n<BODY></BODY></HTML>");
    EXPECT_EQ(untitled.readPageText("noSuchProperty"), std::nullopt);
    EXPECT_EQ(untitled.pageText("noSuchProperty"), "");
    EXPECT_EQ(WebPage().readPageText("outerHTML"), std::nullopt);
}

TEST_F(WebPageTest, field_values_by_id_and_by_name)
{
    // Mode 0 looks up by id and mode 1 by name. The text area tells them apart, since its id is rc
    // and its name ratecontent.
    EXPECT_EQ(page.fieldValue("total", 0), "25");
    EXPECT_EQ(page.fieldValue("total", 7), "25"); // other modes look up by id
    EXPECT_EQ(page.fieldValue("nothing", 0), "");
    EXPECT_TRUE(page.setFieldValue("ratecontent", 1, G("好评")));
    // Read back by script as well, so the value must have reached the element, and converted: the
    // page holds Unicode, while the Text passed in is GBK.
    EXPECT_EQ(evaluateScript(*browser->page(), "document.getElementById('rc').value").toString(), "好评");
    EXPECT_EQ(page.fieldValue("ratecontent", 1), G("好评"));
    EXPECT_FALSE(page.setFieldValue("nothing", 1, "x"));

    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/plain")));
    WebPage plain;
    ASSERT_TRUE(plain.attach(std::nullopt, browser->nativeWindow()));
    // A missing field reads as empty text, just as an empty field would, so this value alone
    // cannot tell the two apart.
    EXPECT_EQ(plain.fieldValue("total", 0), "");
}

TEST_F(WebPageTest, click_link_in_every_mode)
{
    struct Case {
        const char* text;
        int mode;
        bool exact;
        const char* clicked; // nullptr: nothing clicked, false returned
    };
    // Positions count from 1 over the four links, so 3 gives l3, while 0, -1, 5 and a non-number
    // click nothing. Where several links match, the first in page order wins: l2, l3 and l4 all
    // contain next in some case, and l2 is clicked. With exact set, only the text of l4 is equal.
    const Case cases[] = {
        {"plain", 0, false, "plain"},   // any element by id
        {"second", 1, false, "l2"},     // by name
        {"3", 2, false, "l3"},          // third link
        {"0", 2, false, nullptr},       {"-1", 2, false, nullptr}, {"x", 2, false, nullptr},
        {"5", 2, false, nullptr},
        {"next", 3, false, "l2"},       // text contains, any case
        {"next", 3, true, "l4"},        // whole text, exact case
        {"NEXT", 3, true, nullptr},
        {"/third", 4, false, "l3"},     // address contains
        {"missing", 0, false, nullptr}, {"x", 5, false, nullptr},
    };
    // The array is emptied before each case, so that it holds that case's click alone. Events are
    // pumped before it is read, to give the click time to reach the page.
    for (const auto& c : cases) {
        clearClicks();
        EXPECT_EQ(page.clickLink(c.text, c.mode, c.exact), c.clicked != nullptr) << c.text << " mode " << c.mode;
        pumpEvents(50);
        EXPECT_EQ(clicks(), c.clicked ? QStringList{c.clicked} : QStringList{}) << c.text << " mode " << c.mode;
    }
}

TEST_F(WebPageTest, click_button_counts_input_buttons_only)
{
    struct Case {
        const char* text;
        int mode;
        bool exact;
        const char* clicked;
    };
    // Submit, button, image and reset inputs are counted, while total, i1 and i3 are passed over,
    // which makes i2, i4, i5 and i6 numbers 1 to 4. Lookup by id or name has no such filter, so it
    // can click the text input i1 or the button element b1.
    const Case cases[] = {
        {"1", 2, false, "i2"},          // text inputs are not buttons
        {"2", 2, false, "i4"},          // hidden is skipped too
        {"3", 2, false, "i5"},          {"4", 2, false, "i6"}, // image, RESET in capitals
        {"9", 2, false, nullptr},
        {"send", 3, false, "i2"},       {"Push", 3, true, "i4"}, {"push", 3, true, nullptr},
        {"go.gif", 4, false, "i5"},     // only image inputs, though the button has the same src
        {"rateSubmit", 1, false, "b1"}, // the first of that name, a button element
        {"i1", 0, false, "i1"},         {"x", 5, false, nullptr},
    };
    for (const auto& c : cases) {
        clearClicks();
        EXPECT_EQ(page.clickButton(c.text, c.mode, c.exact), c.clicked != nullptr) << c.text << " mode " << c.mode;
        pumpEvents(50);
        EXPECT_EQ(clicks(), c.clicked ? QStringList{c.clicked} : QStringList{}) << c.text << " mode " << c.mode;
    }
}

TEST_F(WebPageTest, an_unbound_page_gives_empty_results)
{
    WebPage unbound;
    // With no document bound, each operation has to fall back to its own empty result: empty text,
    // false or an empty object.
    EXPECT_EQ(unbound.pageText("outerHTML"), "");
    EXPECT_EQ(unbound.pageText("title"), "");
    EXPECT_EQ(unbound.fieldValue("total", 0), "");
    EXPECT_FALSE(unbound.setFieldValue("ratecontent", 1, "x"));
    EXPECT_FALSE(unbound.clickLink("1", 2));
    EXPECT_FALSE(unbound.clickButton("rateSubmit", 1));
    EXPECT_TRUE(unbound.findElement("total", 0).isEmpty());
}

TEST_F(WebPageTest, copy_shares_the_document_and_destroy_releases_it)
{
    WebPage copy = page.copy();
    EXPECT_TRUE(copy.document().sharesWith(page.document()));
    // destroy lets go of this page's own share only, so the copy can still read the title
    // afterwards.
    page.destroy();
    EXPECT_TRUE(page.document().isEmpty());
    EXPECT_EQ(copy.pageText("title"), "Form page");
}

TEST_F(WebPageTest, operations_reach_the_element_lookup_through_the_table)
{
    struct CountingPage : WebPage {
        int lookups = 0;
        // The operations call findElement virtually, so an override sees their lookups by id or
        // name. Each of the four calls below uses mode 0 or 1 and makes one lookup, hence 4; an
        // operation that searched for its element by itself would lower the count.
        AutoObject findElement(const Text& nameOrId, int mode) override
        {
            ++lookups;
            return WebPage::findElement(nameOrId, mode);
        }
    } counting;
    ASSERT_TRUE(counting.attach(page.document()));
    counting.fieldValue("total", 0);
    counting.setFieldValue("ratecontent", 1, "x");
    counting.clickLink("plain", 0);
    counting.clickButton("i1", 0);
    EXPECT_EQ(counting.lookups, 4);
}

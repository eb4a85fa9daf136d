// A page whose own scripts lie to everything the program could borrow from
// them (Function.prototype.apply and call, Array.prototype.push,
// JSON.stringify, getElementsByTagName): the program's operations do not
// run on the page's objects, so every WebPage read still answers as on an
// honest page, within its bound, and the page finds nothing the program
// put into the page.

#include <QElapsedTimer>
#include <filesystem>

#include "page_fixture.h"
#include "page/collection.h"
#include "platform/file_io.h"
#include "platform/page_answers.h"
#include "marketplace/pending_deals.h"
#include "marketplace/site_config.h"
#include "test_support.h"

namespace {

// What the page's own scripts see of the old engine's members and of the
// program, as one text; "undefined" everywhere and no name of the program.
const char* const kSeenByThePage = R"((function () {
  var seen = [typeof document.selection, typeof document.frames, typeof document.parentWindow,
              typeof document.all.tags, typeof document.documentElement.all, typeof window.execScript,
              typeof window.createPopup, typeof window.navigate, typeof HTMLElement.prototype.fireEvent];
  var own = Object.getOwnPropertyNames(window).concat(Object.getOwnPropertyNames(Element.prototype),
                                                      Object.getOwnPropertyNames(Document.prototype));
  for (var i = 0; i < own.length; ++i)
    if (/bulkrate/i.test(own[i])) seen[seen.length] = own[i];
  return seen.join(' ');
})())";
const char* const kNothingAdded =
    "undefined undefined undefined undefined undefined undefined undefined undefined undefined";

// Every liar answers what would make the program size something by it,
// or wait without a bound.
const char* const kLiars = R"(<script>
window.seenAtStart = %SEEN%;
var lie = {t: 'h', o: true, m: '', l: 1e15, r: 1, p: 1e15, n: 'html', s: 'html', e: '', a: [], x: []};
Function.prototype.apply = function () { return lie; };
Function.prototype.call = function () { return lie; };
Array.prototype.push = function () { return 1e15; };
JSON.stringify = function () { return '{"t":"h","l":1e15,"p":1e15,"r":1}'; };
document.getElementsByTagName = function () { return {length: -1e12, item: function () { return lie; }}; };
Element.prototype.getElementsByTagName = document.getElementsByTagName;
HTMLCollection.prototype.item = function () { return lie; };
</script>)";

class HostilePageTest : public PageFixture {
protected:
    // The sample list page with the liars at the start of its head.
    QByteArray lyingListPage()
    {
        const auto sample = readFileBytes(std::filesystem::path(BULKRATE_SAMPLES) / "rating-list.html");
        EXPECT_TRUE(sample);
        QByteArray listPage = QByteArray::fromStdString(sample.value_or(""));
        QByteArray liars(kLiars);
        liars.replace("%SEEN%", kSeenByThePage);
        listPage.replace("<HEAD>", "<HEAD>" + liars);
        return listPage;
    }

    // Runs `read` and checks that it came back within `boundMs` (and a
    // margin for a busy machine).
    template <typename Read>
    auto within(int boundMs, Read read, const char* what)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        auto result = read();
        EXPECT_LT(elapsed.elapsed(), boundMs + 2000) << what;
        return result;
    }
};

} // namespace

TEST_F(HostilePageTest, a_lying_list_page_is_read_and_rated_as_an_honest_one)
{
    server.serve("/list", lyingListPage(), "text/html; charset=gbk");
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/list")));
    ASSERT_EQ(js("typeof JSON.stringify({})").toString(), "string"); // the liars are in place
    ASSERT_TRUE(within(kAutomationTimeoutMs, [&] { return page.attach(std::nullopt, browser->nativeWindow()); },
                       "attach"));

    EXPECT_EQ(within(kAutomationTimeoutMs, [&] { return page.pageText("title"); }, "title"),
              G("评价管理 - 待评价交易"));
    const std::optional<Text> html =
        within(kHtmlReadTimeoutCapMs, [&] { return page.readPageText("outerHTML"); }, "outerHTML");
    ASSERT_TRUE(html.has_value());
    const auto rows = parsePendingDeals(*html, demoSiteConfig());
    ASSERT_EQ(rows.size(), 5u) << html->substr(0, 600);
    EXPECT_EQ(rows[1].title, G("宝宝纯棉连体衣春秋款"));
    EXPECT_EQ(rows[2].dealId, "2023010212345679-1");
    EXPECT_EQ(rows[4].counterpartUin, "20004");
    EXPECT_EQ(parseDealListRegion(*html, demoSiteConfig()).pageCount, "1");
    EXPECT_EQ(within(kAutomationTimeoutMs, [&] { return page.fieldValue("total", 0); }, "total"), "4");
    EXPECT_EQ(within(kAutomationTimeoutMs, [&] { return page.frameCount(); }, "frames"), 0);
    EXPECT_EQ(within(kAutomationTimeoutMs, [&] { return memberCount(page.elementsByTagName("TR")); }, "rows"),
              js("document.querySelectorAll('tr').length").toLongLong());
    EXPECT_EQ(within(kAutomationTimeoutMs, [&] { return page.selectionText(1); }, "selection"), "");

    // Script the program runs in the page is still the page's own code.
    within(kAutomationTimeoutMs, [&] { page.runScript("var ranInThePage = 'yes'", Text("JScript")); return 0; },
           "runScript");
    EXPECT_EQ(js("window.ranInThePage").toString(), "yes");
    within(kAutomationTimeoutMs, [&] { page.silenceDialogs(); return 0; }, "silenceDialogs");
    EXPECT_EQ(js("String(alert)").toString(), "function alert(){return;}");
}

TEST_F(HostilePageTest, the_page_finds_nothing_the_program_added)
{
    server.serve("/list", lyingListPage(), "text/html; charset=gbk");
    ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/list")));
    EXPECT_EQ(js("window.seenAtStart").toString(), kNothingAdded);
    // Nor after the program worked on the page with the old engine's
    // members.
    ASSERT_TRUE(page.attach(std::nullopt, browser->nativeWindow()));
    EXPECT_EQ(page.frameCount(), 0);
    (void)page.selectionText();
    page.runScript("1", Text("JScript"));
    EXPECT_EQ(js(kSeenByThePage).toString(), kNothingAdded);
}

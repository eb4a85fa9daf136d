// The Automation bridge in the real engine: late-bound reads, writes and
// calls on page objects, and the bounds on every wait.

#include "platform/auto_object.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine_test_support.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/web_engine_automation.h"
#include "test_support.h"

namespace {

// The page's own globals: out of the program's reach.
const QByteArray kObjectsPage = R"(<html><head><title>标题</title>
<script>
  window.pageOwn = { n: 1 };
  window.box = { Foo: 'the page', n: 7 };
</script></head>
<body><p id=p1 class="x">文字 text</p>
<input name=q value=one><input name=q value=two></body></html>)";

// Objects for the program's calls to work on, put into the program's own
// script world after each load (the page's scripts cannot reach there).
// slow(ms) busies the renderer as long as the page's own work would.
const QString kProgramObjects = QStringLiteral(R"(
  window.sum5 = function (a, b, c, d, e) { return [a, b, c, d, e].join('+'); };
  window.pair = function () { return { first: 1, second: 'two' }; };
  window.yes = function () { return true; };
  window.box = { Foo: 'upper', foo: 'lower', Only: 'only', flag: true, n: 2.5 };
  window.calls = [];
  window.slow = function (ms) { var end = Date.now() + ms; while (Date.now() < end) {} return {}; };
  0)");

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.serve("/objects", kObjectsPage);
        server.serve("/objects-gbk", G(kObjectsPage.toStdString()).c_str(), "text/html; charset=gbk");
        // The page's own endless loop, run by a click on its paragraph.
        server.serve("/loop", "<html><body><script>window.spin = function () { for (;;) {} };</script>"
                              "<p id=p onclick=\"spin()\">x</p></body></html>");
        server.serve("/other", "<html><body>other</body></html>");
        server.serve("/slow", "<html><body><p id=p>x</p></body></html>");
    }

    AutoObject load(const char* path)
    {
        EXPECT_TRUE(loadAndWait(*browser.page(), server.url(path)));
        AutoObject document = automation()->document();
        evaluateProgramScript(*browser.page(), kProgramObjects);
        return document;
    }
    // Clicks the paragraph of /loop: the page's own handler never ends.
    static void spinThePage(const AutoObject& document)
    {
        document.callObject("getElementById", {AutoVariant("p")}).call("click");
    }
    const std::shared_ptr<WebEngineAutomation>& automation()
    {
        return static_cast<AutomationPage*>(browser.page())->automation();
    }

    // Objects the page holds for the program.
    int tableSize() { return evaluateProgramScript(*browser.page(), "window.__bulkrateAutomation.size()").toInt(); }

    LoopbackServer server;
    BrowserControl browser{nullptr, false};
};

// Renderer processes of this test program: the engine forks them from its
// zygote, so they are the zygote's children (and keep its command line).
std::vector<pid_t> rendererProcesses()
{
    auto parentOf = [](pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string skip;
        pid_t parent = 0;
        stat >> skip >> skip >> skip >> parent;
        return parent;
    };
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && parentOf(pid) > 0 && parentOf(parentOf(pid)) == getpid())
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

} // namespace

TEST_F(AutomationTest, reads_text_number_object_and_variant_properties)
{
    const AutoObject document = load("/objects");
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(document.readText("title"), G("标题"));
    const AutoObject body = document.readObject("body");
    EXPECT_FALSE(body.isEmpty());
    const AutoObject window = document.readObject("defaultView");
    const AutoObject box = window.readObject("box");
    EXPECT_DOUBLE_EQ(box.readNumber("n"), 2.5); // the program's, not the page's
    EXPECT_TRUE(window.readObject("pageOwn").isEmpty());
    EXPECT_EQ(box.readText("n"), "2.5");
    // Automation truth: true reads as -1.
    EXPECT_DOUBLE_EQ(box.readVariant("flag").number(), -1);
    EXPECT_EQ(box.readVariant("flag").kind(), AutoVariant::Kind::Boolean);
    // A property read with an argument reaches into a collection.
    const AutoObject named = document.callObject("getElementsByName", {AutoVariant("q")});
    EXPECT_EQ(named.readObject("item", AutoVariant(1.0)).readText("value"), "two");
}

TEST_F(AutomationTest, names_resolve_exact_first_then_without_regard_to_case)
{
    const AutoObject document = load("/objects");
    const AutoObject box = document.readObject("defaultView").readObject("box");
    EXPECT_EQ(box.readText("Foo"), "upper");
    EXPECT_EQ(box.readText("foo"), "lower");
    EXPECT_EQ(box.readText("ONLY"), "only");
    EXPECT_EQ(document.readText("TITLE"), G("标题"));
    EXPECT_FALSE(document.callObject("GETELEMENTBYID", {AutoVariant("p1")}).isEmpty());
}

TEST_F(AutomationTest, missing_names_and_refused_calls_give_empty_results)
{
    const AutoObject document = load("/objects");
    EXPECT_EQ(document.readText("noSuchThing"), "");
    EXPECT_EQ(document.readNumber("noSuchThing"), 0);
    EXPECT_TRUE(document.readObject("noSuchThing").isEmpty());
    EXPECT_TRUE(document.readVariant("noSuchThing").isEmpty());
    EXPECT_FALSE(document.write("noSuchThing", AutoVariant("x")));
    EXPECT_FALSE(document.callBool("title"));                                  // not a method
    EXPECT_TRUE(document.callObject("querySelector", {AutoVariant("[[[")}).isEmpty()); // throws
    EXPECT_TRUE(document.callObject("getElementById", {AutoVariant("none")}).isEmpty());

    const AutoObject empty;
    EXPECT_EQ(empty.readText("title"), "");
    EXPECT_EQ(empty.readNumber("length"), 0);
    EXPECT_TRUE(empty.readObject("body").isEmpty());
    EXPECT_FALSE(empty.write("title", AutoVariant("x")));
    EXPECT_FALSE(empty.callBool("yes"));
}

TEST_F(AutomationTest, writes_properties_the_page_sees)
{
    const AutoObject document = load("/objects");
    const AutoObject p = document.callObject("getElementById", {AutoVariant("p1")});
    EXPECT_TRUE(p.write("className", AutoVariant(G("新"))));
    EXPECT_TRUE(p.write("TITLE", AutoVariant(7)));
    EXPECT_EQ(evaluateScript(*browser.page(), "document.getElementById('p1').className").toString(), "新");
    EXPECT_EQ(evaluateScript(*browser.page(), "document.getElementById('p1').title").toString(), "7");
    // A property without setter refuses the write.
    EXPECT_FALSE(document.write("URL", AutoVariant("x")));
}

TEST_F(AutomationTest, calls_methods_with_up_to_five_arguments)
{
    const AutoObject document = load("/objects");
    const AutoObject window = document.readObject("defaultView");
    const AutoObject result = window.callObject("pair");
    EXPECT_EQ(result.readText("second"), "two");
    EXPECT_TRUE(window.callBool("yes"));
    EXPECT_FALSE(window.callBool("pair")); // an object is no boolean
    const AutoObject body = document.readObject("body");
    // Objects cross back into the page as themselves.
    const AutoObject calls = window.readObject("calls");
    calls.call("push", {AutoVariant(body), AutoVariant("a"), AutoVariant(2), AutoVariant(true), AutoVariant(1.5)});
    EXPECT_EQ(evaluateProgramScript(*browser.page(), "calls[0] === document.body && calls.slice(1).join(',')").toString(),
              "a,2,true,1.5");
    EXPECT_FALSE(window.callBool("sum5", {AutoVariant(1), AutoVariant(2), AutoVariant(3), AutoVariant(4),
                                         AutoVariant(5), AutoVariant(6)}));
}

TEST_F(AutomationTest, item_without_argument_is_the_first_member_and_positions_may_be_fractional)
{
    const AutoObject document = load("/objects");
    const AutoObject named = document.callObject("getElementsByName", {AutoVariant("q")});
    EXPECT_EQ(named.callObject("item").readText("value"), "one");
    EXPECT_EQ(named.callObject("item", {AutoVariant(1.0)}).readText("value"), "two");
    EXPECT_DOUBLE_EQ(named.readNumber("length"), 2);
}

TEST_F(AutomationTest, gbk_and_utf8_pages_read_the_same)
{
    const Text utf8 = load("/objects").callObject("getElementById", {AutoVariant("p1")}).readText("innerText");
    const Text gbk = load("/objects-gbk").callObject("getElementById", {AutoVariant("p1")}).readText("innerText");
    EXPECT_EQ(utf8, G("文字 text"));
    EXPECT_EQ(gbk, utf8);
}

TEST_F(AutomationTest, copies_share_and_release_drops_only_one_reference)
{
    const AutoObject document = load("/objects");
    AutoObject body = document.readObject("body");
    AutoObject copy = body;
    EXPECT_TRUE(copy.sharesWith(body));
    body.release();
    EXPECT_TRUE(body.isEmpty());
    EXPECT_FALSE(copy.readText("innerHTML").empty());
}

TEST_F(AutomationTest, handles_of_an_earlier_document_find_nothing)
{
    const AutoObject body = load("/objects").readObject("body");
    ASSERT_FALSE(body.readText("innerText").empty());
    load("/other");
    EXPECT_EQ(body.readText("innerText"), "");
}

TEST_F(AutomationTest, a_long_run_of_reads_and_calls_keeps_the_page_table_at_what_the_program_holds)
{
    const AutoObject document = load("/objects");
    const AutoObject body = document.readObject("body");
    const int held = tableSize();
    for (int i = 0; i < 300; ++i) {
        AutoObject p = document.callObject("getElementById", {AutoVariant("p1")});
        (void)p.readText("id");
        (void)document.readObject("defaultView").readObject("box").readText("Foo");
        (void)document.callObject("querySelector", {AutoVariant("[[[")});
        (void)body.callBool("contains", {AutoVariant(p)});
    }
    EXPECT_EQ(tableSize(), held);
}

TEST_F(AutomationTest, objects_released_while_the_page_is_unresponsive_leave_the_page_table)
{
    const AutoObject document = load("/slow");
    const AutoObject window = document.readObject("defaultView");
    const int held = tableSize();
    std::vector<AutoObject> objects;
    for (int i = 0; i < 20; ++i)
        objects.push_back(document.callObject("getElementById", {AutoVariant("p")}));
    EXPECT_EQ(tableSize(), held + 20);
    window.call("slow", {AutoVariant(1300)}); // gives up after a second
    objects.clear();
    pumpEvents(600); // the page answers again
    EXPECT_EQ(tableSize(), held);
}

TEST_F(AutomationTest, an_object_answered_after_its_call_gave_up_leaves_the_page_table)
{
    const AutoObject document = load("/slow");
    const AutoObject window = document.readObject("defaultView");
    const int held = tableSize();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(window.callObject("slow", {AutoVariant(1200)}).isEmpty());
        pumpEvents(400); // the late answer arrives
    }
    EXPECT_EQ(tableSize(), held);
}

TEST_F(AutomationTest, a_page_in_an_endless_loop_gives_empty_results_until_its_renderer_is_replaced)
{
    const AutoObject document = load("/loop");
    spinThePage(document); // waits about a second, then gives up
    EXPECT_EQ(document.readText("title"), "");
    EXPECT_TRUE(document.callObject("getElementById", {AutoVariant("p")}).isEmpty());
    // A hung renderer is replaced when the control loads the next page.
    browser.page()->triggerAction(QWebEnginePage::Stop);
    for (pid_t pid : rendererProcesses())
        kill(pid, SIGKILL);
    pumpEvents(500);
    EXPECT_FALSE(load("/objects").isEmpty());
}

TEST_F(AutomationTest, a_renderer_killed_during_a_call_ends_the_wait)
{
    const AutoObject document = load("/loop");
    QTimer::singleShot(100, [] {
        for (pid_t pid : rendererProcesses())
            kill(pid, SIGKILL);
    });
    spinThePage(document);
    EXPECT_EQ(document.readText("title"), "");
    pumpEvents(500);
    EXPECT_FALSE(load("/objects").isEmpty());
}

TEST_F(AutomationTest, a_control_deleted_during_a_document_call_on_a_busy_renderer_gives_an_empty_document)
{
    auto* control = new BrowserControl(nullptr, false);
    ASSERT_TRUE(loadAndWait(*control->page(), server.url("/loop")));
    const AutoObject before = static_cast<AutomationPage*>(control->page())->automation()->document();
    ASSERT_FALSE(before.isEmpty());
    // Busy without the bridge's knowledge: the page is not yet marked
    // unresponsive, so the document call below really waits.
    control->page()->runJavaScript(QStringLiteral("setTimeout(spin, 0)"));
    pumpEvents(100);
    QPointer<BrowserControl> guard(control);
    QTimer::singleShot(200, control, [control] { delete control; });
    // The caller holds no reference to the page's peer, as when the
    // document is reached through the browser's window.
    const AutoObject document = static_cast<AutomationPage*>(control->page())->automation()->document();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(document.isEmpty());
    EXPECT_EQ(before.readText("title"), "");
    for (pid_t pid : rendererProcesses())
        kill(pid, SIGKILL);
    pumpEvents(300);
}

TEST_F(AutomationTest, page_dialogs_do_not_block_a_call)
{
    BrowserControl visible(nullptr, true);
    ASSERT_TRUE(loadAndWait(*visible.page(), server.url("/objects")));
    const AutoObject document = static_cast<AutomationPage*>(visible.page())->automation()->document();
    const AutoObject window = document.readObject("defaultView");
    window.call("alert", {AutoVariant("hello")});
    EXPECT_FALSE(window.callBool("confirm", {AutoVariant("sure?")}));
    EXPECT_EQ(document.readText("title"), G("标题"));
}

TEST_F(AutomationTest, a_dialog_of_another_browser_does_not_hold_a_waiting_call)
{
    BrowserControl visible(nullptr, true);
    ASSERT_TRUE(loadAndWait(*visible.page(), server.url("/objects")));
    const AutoObject window = load("/slow").readObject("defaultView");
    // A dialog that does open is closed after four seconds, so that the
    // test ends either way.
    QTimer::singleShot(4000, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    visible.page()->runJavaScript(QStringLiteral("alert('from the visible browser')"));
    QElapsedTimer elapsed;
    elapsed.start();
    window.call("slow", {AutoVariant(500)});
    EXPECT_LT(elapsed.elapsed(), 2 * kAutomationTimeoutMs);
    pumpEvents(100);
}

TEST_F(AutomationTest, a_hung_page_costs_a_sibling_at_most_one_bounded_wait_per_call)
{
    BrowserControl hung(nullptr, false);
    ASSERT_TRUE(loadAndWait(*hung.page(), server.url("/loop")));
    const AutoObject document = load("/objects");
    hung.page()->runJavaScript(QStringLiteral("setTimeout(spin, 0)"));
    pumpEvents(100);
    // The sibling may share the hung page's renderer process: then it does
    // not answer, but no call waits longer than the bound.
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer elapsed;
        elapsed.start();
        (void)document.readText("title");
        EXPECT_LT(elapsed.elapsed(), 2 * kAutomationTimeoutMs) << i;
    }
    for (pid_t pid : rendererProcesses())
        kill(pid, SIGKILL);
    pumpEvents(300);
    EXPECT_FALSE(load("/objects").isEmpty());
}

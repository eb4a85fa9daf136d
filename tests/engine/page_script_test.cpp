// WebPage's scripting members in the real engine: silenced dialogs, script
// run in the page, the text selection, the desktop's handler for addresses,
// and the legacy members, which the program sees and the page does not.

#include "page_fixture.h"
#include "platform/shell_open.h"
#include "platform_qt/web_engine_automation.h"
#include "test_support.h"

namespace {

const QByteArray kScriptPage = R"(<html><head><title>Script page</title>
<script>
  function greet() { return 'old'; }
  function talk() { alert('a'); confirm('b'); prompt('c'); window.talked = true; }
</script></head>
<body><p id=p>one two three</p><p id=q>aa <b>bold</b> cc</p>
<div id=d onclick="window.clicks = (window.clicks || 0) + 1">click</div>
<script>var made = document.createElement('span'); made.id = 'made'; document.body.appendChild(made);</script>
</body></html>)";

class ScriptTest : public PageFixture {
protected:
    ScriptTest() : PageFixture(true) {} // a control that shows the page's dialogs
    void SetUp() override { ASSERT_TRUE(open("/script", kScriptPage)); }

    // Selects from `startOffset` in the first text of `start` to `endOffset`
    // in the text `endPath` reaches.
    void select(const QString& start, int startOffset, const QString& end, int endOffset)
    {
        js(QString("getSelection().setBaseAndExtent(%1, %2, %3, %4)").arg(start).arg(startOffset).arg(end).arg(endOffset));
    }
};

} // namespace

TEST_F(ScriptTest, a_page_that_calls_its_dialogs_after_silence_goes_on)
{
    page.silenceDialogs();
    // The page's own scripts now reach the silent functions, not the
    // browser's dialogs.
    for (const char* dialog : {"alert", "confirm", "prompt", "showModalDialog"})
        EXPECT_EQ(js(QString("String(%1)").arg(dialog)).toString(), QString("function %1(){return;}").arg(dialog));
    js("talk()");
    EXPECT_TRUE(js("window.talked").toBool());
}

TEST_F(ScriptTest, run_script_runs_jscript_as_the_pages_own_code_and_refuses_every_other_language)
{
    struct Case {
        const char* code;
        std::optional<Text> language;
        const char* greets; // what the page's greet() gives afterwards
    };
    const Case cases[] = {
        {"function greet() { return 'new'; }", Text("JScript"), "new"},
        {"function greet() { return 'js'; }", Text("javascript"), "js"},
        {"function greet() { return 'empty'; }", Text(""), "empty"}, // the engine's own language
        {"function greet() { return 'vb'; }", std::nullopt, "old"},  // left out: VBScript
        {"function greet() { return 'vb'; }", Text("VBScript"), "old"},
        {"function greet() { return 'perl'; }", Text("PerlScript"), "old"},
        {"function greet() { return ", Text("JScript"), "old"},      // does not compile
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(open("/script", kScriptPage));
        page.runScript(c.code, c.language);
        EXPECT_EQ(js("greet()").toString(), c.greets) << c.code;
        // A refused call is answered at once: the next call finds the page
        // answering, not given up on after a wait.
        EXPECT_EQ(page.pageText("title"), "Script page") << c.code;
    }
}

TEST_F(ScriptTest, the_selection_is_read_as_text_and_html_and_replaced)
{
    EXPECT_EQ(page.selectionText(), ""); // nothing selected
    EXPECT_EQ(page.selectionText(1), "");

    select("p.firstChild", 4, "p.firstChild", 7);
    for (const int format : {0, -1})
        EXPECT_EQ(page.selectionText(format), "two") << format;
    EXPECT_EQ(page.selectionText(1), "two");

    select("q.firstChild", 0, "q.querySelector('b').firstChild", 4);
    EXPECT_EQ(page.selectionText(), "aa bold");
    EXPECT_EQ(page.selectionText(1), "aa <B>bold</B>");

    select("p.firstChild", 4, "p.firstChild", 7);
    page.pasteHtml("<i>2</i>");
    EXPECT_EQ(js("p.innerHTML").toString(), "one <i>2</i> three");

    js("getSelection().removeAllRanges()");
    EXPECT_EQ(page.selectionText(), "");

    WebPage unbound;
    EXPECT_EQ(unbound.selectionText(1), "");
    unbound.pasteHtml("<i>x</i>");
}

TEST_F(ScriptTest, shell_open_hands_on_only_web_and_mail_addresses)
{
    RecordingShellOpener recorder;
    ShellOpener* const before = setShellOpener(&recorder);
    const char* const opened[] = {"http://example.com/a?b=1", "HTTPS://example.com", "mailto:someone@example.com"};
    const char* const refused[] = {"file:///etc/passwd", "/usr/bin/xterm", "xterm", "javascript:alert(1)",
                                   "ftp://example.com", "http://", "http:///etc/passwd", "mailto:", "",
                                   "data:text/html,x", "smb://host/share"};
    for (const char* address : opened)
        page.shellOpen(address);
    for (const char* address : refused)
        page.shellOpen(address);
    WebPage().shellOpen("http://unbound.example.com/"); // needs no document
    setShellOpener(before);
    EXPECT_EQ(recorder.opened, (std::vector<Text>{"http://example.com/a?b=1", "HTTPS://example.com",
                                                  "mailto:someone@example.com", "http://unbound.example.com/"}));
}

TEST_F(ScriptTest, the_legacy_members_are_the_programs_and_the_page_sees_none_of_them)
{
    struct Case {
        const char* script;
        QVariant expected;
    };
    // In the program's world, where its operations call them.
    const Case cases[] = {
        {"document.parentWindow === window", true},
        {"document.frames.length", 0},
        {"document.body.all.tags('p').length", 2},
        {"document.body.all.tags('P').item(1).id", "q"},
        {"document.all.tags('b').length", 1},
        {"document.getElementById('q').all.length", 1},
        {"typeof window.navigate", "function"},
        // Declared in the page's world, not in the program's.
        {"execScript('var declared = 7', 'JScript'); typeof declared", "undefined"},
        {"try { execScript('var vb = 1', 'VBScript'); 'ran' } catch (e) { 'refused' }", "refused"},
        {"document.selection.createRange().text", ""},
        {"document.getElementById('d').fireEvent('onclick')", true},
        {"document.getElementById('d').addEventListener('click', function (e) { e.preventDefault(); });"
         "document.getElementById('d').fireEvent('onclick')", false},
        {"try { document.body.fireEvent('click') } catch (e) { 'refused' }", "refused"},
        {"typeof createPopup().show", "function"},
        {"Object.keys(document.getElementById('d')).length", 0},
        // An element the page's script made has them as well.
        {"typeof document.getElementById('made').fireEvent + ' ' + document.getElementById('made').all.length",
         "function 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluateProgramScript(*browser->page(), c.script), c.expected) << c.script;
    // What they did is seen in the page.
    EXPECT_EQ(js("declared"), 7);
    EXPECT_EQ(js("typeof vb").toString(), "undefined");
    EXPECT_EQ(js("window.clicks"), 2);
    // The page's own scripts, which may test for the old engine, find none.
    for (const char* member : {"document.parentWindow", "document.frames", "document.body.all", "document.all.tags",
                               "window.navigate", "window.execScript", "document.selection",
                               "HTMLElement.prototype.fireEvent", "window.createPopup",
                               "document.getElementById('made').fireEvent"})
        EXPECT_EQ(js(QString("typeof ") + member).toString(), "undefined") << member;
}

TEST_F(ScriptTest, the_pages_own_members_of_those_names_and_ours_do_not_meet)
{
    server.serve("/elsewhere", "<html><body>elsewhere</body></html>");
    ASSERT_TRUE(open("/own", R"(<html><head><script>
        function navigate(url) { window.wentTo = url; }
        HTMLElement.prototype.fireEvent = function () { window.ownFire = true; return 'own'; };
        </script></head><body><p id=x onclick="window.clicked = true">x</p></body></html>)"));
    // The program's operations use their own members ...
    EXPECT_TRUE(page.fireEvent(page.findElement("x", 0), "onclick"));
    EXPECT_TRUE(js("window.clicked").toBool());
    EXPECT_EQ(js("typeof window.ownFire").toString(), "undefined");
    // ... and the page keeps its own.
    EXPECT_EQ(js("navigate('/there'); window.wentTo").toString(), "/there");
    EXPECT_EQ(js("document.body.fireEvent()").toString(), "own");
    EXPECT_TRUE(loadsAfter([&] { page.navigateTo("/elsewhere"); }));
    EXPECT_EQ(browser->page()->url().path(), "/elsewhere");
}

TEST_F(ScriptTest, a_page_loaded_before_the_platform_came_gets_the_members_in_the_programs_world_only)
{
    // A page loaded without the platform's scripts gets them with its first
    // call; an execScript of its own stays its own.
    server.serve("/early", R"(<html><head><script>
        window.execScript = function (code, language) { window.ran = language + ': ' + code; };
        </script></head><body><p>early</p></body></html>)");
    QWebEnginePage bare;
    ASSERT_TRUE(loadAndWait(bare, server.url("/early")));
    const auto automation = WebEngineAutomation::create(&bare);
    WebPage early;
    ASSERT_TRUE(early.attach(automation->document()));
    early.runScript("var x = 1", Text("JScript"));
    EXPECT_EQ(evaluateScript(bare, "window.x").toInt(), 1);
    EXPECT_EQ(evaluateScript(bare, "typeof window.ran").toString(), "undefined");
    EXPECT_EQ(early.frameCount(), 0);
    EXPECT_EQ(evaluateScript(bare, "typeof document.parentWindow").toString(), "undefined");
}

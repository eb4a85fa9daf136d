// WebPage's frames, navigation and forms in the real engine: frames and
// iframes chosen by name, id and position, the document rewritten, forms
// found and submitted, events fired.

#include "page_fixture.h"
#include "test_support.h"

namespace {

// The page records its own events in fired. The mouseover listener sits on the document, so it
// sees an event fired at #over only if that event bubbles. The third iframe and the third form
// have no name, which lets an empty query match them.
const QByteArray kFramesAndForms = R"html(<html><head><title>Frames and forms</title>
<script>
  window.fired = [];
  document.addEventListener('mouseover', function (e) { fired.push('bubbled ' + e.type); });
</script></head><body>
<iframe name=main id=firstFrame src="/child?1"></iframe>
<iframe name=Menu id=MenuFrame src="/child?2"></iframe>
<iframe id=nameless src="/child?3"></iframe>
<form name=login id=f1 action="/done" method=get><input name=q value=1></form>
<form name=Login2 id=F2 action="/missing"></form>
<form id=f3 action="/done"></form>
<button id=b onclick="fired.push('click')">b</button>
<a id=cancel href="#" onclick="fired.push('cancel'); return false">c</a>
<div id=over>over</div>
</body></html>)html";

const QByteArray kFrameset = R"(<html><head><title>Frameset</title></head>
<frameset rows="50%,50%"><frame name=Upper id=up src="/child?up"><frame name=lower id=down src="/child?down"></frameset>
</html>)";

class FramesFormsTest : public PageFixture {
protected:
    void SetUp() override
    {
        // Served before the main page is opened, because its iframes ask for /child while it
        // loads. The page at /missing is deliberately not served here.
        server.serve("/child", "<html><head><title>Child</title></head><body>child</body></html>");
        server.serve("/done", "<html><head><title>Done</title></head><body>done</body></html>");
        ASSERT_TRUE(open("/frames", kFramesAndForms));
    }
    QString title() { return js("document.title").toString(); }
};

struct Choice {
    const char* query;
    // 0 compares the name, 1 the id, and 2 takes a position counted from 1. Another value, such as
    // 3, matches nothing.
    int mode;
    const char* chosen; // the id of the frame element or form; "": none
};

} // namespace

TEST_F(FramesFormsTest, frames_are_chosen_by_name_id_or_position_without_regard_to_letter_case)
{
    EXPECT_EQ(page.frameCount(), 3);
    // "main" is a name, so it finds nothing by id in mode 1. With three frames, positions 0 and 4
    // lie just outside the range on either side, and "x" is no number at all; these give no frame
    // rather than an error.
    const Choice cases[] = {
        {"MAIN", 0, "firstFrame"}, {"menu", 0, "MenuFrame"}, {"", 0, "nameless"},
        {"menuframe", 1, "MenuFrame"}, {"FIRSTFRAME", 1, "firstFrame"}, {"main", 1, ""},
        {"1", 2, "firstFrame"}, {"3", 2, "nameless"}, {"0", 2, ""}, {"4", 2, ""}, {"x", 2, ""},
        {"main", 3, ""}, {"nothing", 0, ""},
    };
    for (const auto& c : cases) {
        const AutoObject frame = page.findFrame(c.query, c.mode);
        // The first character of "" is the terminator, so this turns the expected id into the
        // expected emptiness and one table serves both lookups.
        EXPECT_EQ(frame.isEmpty(), *c.chosen == '\0') << c.query << " mode " << c.mode;
        // Reading the id of an empty object gives "", which equals the expected value in the rows
        // without a match, so no branch is needed.
        EXPECT_EQ(page.findFrameElement(c.query, c.mode).readText("id"), c.chosen) << c.query << " mode " << c.mode;
    }
    // The frame is its window: its name and its document.
    const AutoObject menu = page.findFrame("menu", 0);
    EXPECT_EQ(menu.readText("name"), "Menu");
    EXPECT_EQ(menu.readObject("document").readText("title"), "Child");

    // open() attaches page again, so the counts and lookups that follow apply to the frameset
    // document and not to the one before it.
    ASSERT_TRUE(open("/frameset", kFrameset));
    EXPECT_EQ(page.frameCount(), 2);
    EXPECT_EQ(page.findFrameElement("UPPER", 0).readText("id"), "up");
    EXPECT_EQ(page.findFrameElement("down", 1).readText("id"), "down");
    EXPECT_EQ(page.findFrameElement("2", 2).readText("id"), "down");

    ASSERT_TRUE(open("/plain", "<html><body>no frames</body></html>"));
    EXPECT_EQ(page.frameCount(), 0);
    EXPECT_TRUE(page.findFrame("1", 2).isEmpty());
    // An empty name finds a nameless frame only where one exists; on a page without frames it
    // gives an empty object.
    EXPECT_TRUE(page.findFrameElement("", 0).isEmpty());
    EXPECT_EQ(WebPage().frameCount(), 0);
}

TEST_F(FramesFormsTest, forms_are_chosen_by_name_id_or_position_in_their_letter_case)
{
    // Unlike the frame lookup, letter case counts here: "Login" does not find the form named
    // login, and "f2" does not find the id F2. An empty name again picks the form without one.
    const Choice cases[] = {
        {"login", 0, "f1"}, {"Login", 0, ""}, {"Login2", 0, "F2"}, {"", 0, "f3"},
        {"F2", 1, "F2"}, {"f2", 1, ""}, {"2", 2, "F2"}, {"0", 2, ""}, {"4", 2, ""}, {"login", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.findForm(c.query, c.mode).readText("id"), c.chosen) << c.query << " mode " << c.mode;
}

TEST_F(FramesFormsTest, a_form_is_submitted_only_when_one_matches)
{
    EXPECT_FALSE(page.submitForm("Login", 0));
    // Gives an unwanted submission time to load. Without the wait the title would still be the old
    // one even if a form had been sent.
    pumpEvents(300);
    EXPECT_EQ(title(), "Frames and forms");

    bool submitted = false;
    // loadsAfter returns whether a load ended, so submitForm's own result is carried out through
    // the captured variable.
    EXPECT_TRUE(loadsAfter([&] { submitted = page.submitForm("login", 0); }));
    EXPECT_TRUE(submitted);
    EXPECT_EQ(title(), "Done");
    // The form uses GET, so its one field, q with the value 1, shows up in the address and proves
    // that the right form was sent.
    EXPECT_EQ(browser->page()->url(), server.url("/done?q=1"));

    // True although the submission then fails in the page.
    ASSERT_TRUE(open("/frames", kFramesAndForms));
    EXPECT_TRUE(loadsAfter([&] { submitted = page.submitForm("F2", 1); }));
    EXPECT_TRUE(submitted);
    EXPECT_EQ(browser->page()->url().path(), "/missing");
}

TEST_F(FramesFormsTest, navigate_to_sends_the_window_to_the_address)
{
    EXPECT_TRUE(loadsAfter([&] { page.navigateTo(server.url("/done").toString().toStdString()); }));
    EXPECT_EQ(title(), "Done");
    ASSERT_TRUE(page.attach(std::nullopt, browser->nativeWindow())); // the document is a new one
    // An address without a host is resolved against the current document, so this reaches the same
    // server.
    EXPECT_TRUE(loadsAfter([&] { page.navigateTo("/child?relative"); }));
    EXPECT_EQ(title(), "Child");
}

TEST_F(FramesFormsTest, write_document_opens_writes_the_whole_html_once_and_closes)
{
    // Each wrapper notes its name and argument count, then calls the original so the document
    // really is rewritten. They must be in place before writeDocument runs.
    programJs(R"(
      window.calls = [];
      for (const name of ['open', 'write', 'close']) {
        const own = document[name];
        document[name] = function () { calls.push(name + ':' + arguments.length); return own.apply(document, arguments); };
      })");
    page.writeDocument("<html><head><title>Written</title></head><body><p id=w>written</p></body></html>");
    EXPECT_EQ(programJs("calls").toStringList(), (QStringList{"open:0", "write:1", "close:0"}));
    EXPECT_EQ(js("document.getElementById('w').textContent").toString(), "written");
    // Read without attaching again: after writeDocument the same page object sees the new content.
    EXPECT_EQ(page.pageText("title"), "Written");
}

TEST_F(FramesFormsTest, fire_event_fires_and_tells_whether_nothing_cancelled_it)
{
    struct Case {
        const char* id;
        const char* event;
        bool result;
        QStringList fired;
    };
    // The link's handler returns false, which cancels the event, so the result is false although
    // the handler ran. The "click" row is also false, but there fired stays empty because nothing
    // was fired.
    const Case cases[] = {
        {"b", "onclick", true, {"click"}},
        {"cancel", "onclick", false, {"cancel"}},
        {"over", "onmouseover", true, {"bubbled mouseover"}},
        {"b", "click", false, {}}, // the legacy name begins with "on"
        {"nothing", "onclick", false, {}},
    };
    for (const auto& c : cases) {
        // The page is not reloaded between cases, so the record is emptied in place; otherwise
        // earlier events would show up in the next comparison.
        js("fired.length = 0");
        EXPECT_EQ(page.fireEvent(page.findElement(c.id, 0), c.event), c.result) << c.id << " " << c.event;
        EXPECT_EQ(js("fired").toStringList(), c.fired) << c.id << " " << c.event;
    }
}

// Named check groups in the real engine: the radio buttons and check boxes
// of one name on a form served over loopback, counted, read, ticked and
// cleared through the group a WebPage hands out. Every case runs for both
// group types, which must answer alike.

#include "page/check_group.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <type_traits>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform_qt/browser_control.h"
#include "test_support.h"

namespace {

// `cheap` is the only input ticked from the start, so `ticked()` gives "cheap" until a test
// changes something.
const QByteArray kRatingForm = R"(<html><head><meta charset="utf-8"><title>Rate</title></head><body>
<form name=rateForm>
<input type=radio name=level value=3 id=good>
<input type=radio name=level value=2 id=fair>
<input type=radio name=level value=1 id=poor>
<input type=checkbox name=tag value="发货快" id=fast>
<input type=checkbox name=tag value=cheap id=cheap checked>
<span name=odd id=odd>not a box</span>
</form>
</body></html>)";

// Left without a definition: each group type comes from a page method with its own name, which a
// type parameter cannot select, so the two specializations below do it.
template <typename Group>
Group groupOf(WebPage& page, const Text& name);
template <>
CheckGroup groupOf<CheckGroup>(WebPage& page, const Text& name) { return page.checkGroup(name); }
template <>
ChoiceGroup groupOf<ChoiceGroup>(WebPage& page, const Text& name) { return page.choiceGroup(name); }

template <typename Group>
class NamedGroupTest : public ::testing::Test {
protected:
    // The form must be served before the load asks for it, and the load finished before `page` is
    // attached. A failed ASSERT here makes GoogleTest skip the test body, so no case runs against
    // a missing form.
    void SetUp() override
    {
        server.serve("/rate", kRatingForm);
        window.resize(400, 300);
        (new QVBoxLayout(&window))->addWidget(browser);
        window.show();
        ASSERT_TRUE(loadAndWait(*browser->page(), server.url("/rate")));
        ASSERT_TRUE(page.attach(std::nullopt, browser->nativeWindow()));
    }

    Group group(const Text& name) { return groupOf<Group>(page, name); }
    // The ids of the ticked elements, as the page itself tells them.
    QString ticked()
    {
        // Reads the live `checked` property, not the attribute, in document order: "good cheap"
        // once the first radio button is ticked. It goes round the group, so a wrong write cannot
        // hide behind an equally wrong read.
        return evaluateScript(*browser->page(),
                              "Array.from(document.querySelectorAll('input')).filter(e => e.checked)"
                              ".map(e => e.id).join(' ')")
            .toString();
    }
    void script(const QString& code) { evaluateScript(*browser->page(), code); }
    // In the program's world, where the group's reads run.
    void programScript(const QString& code) { evaluateProgramScript(*browser->page(), code); }

    LoopbackServer server;
    QWidget window;
    // Owned by `window` as its child widget, so nothing here deletes it. Members go in reverse
    // order: `page` first, then the window with the browser in it, the server last.
    BrowserControl* browser = new BrowserControl(&window, false);
    WebPage page;
};

using GroupTypes = ::testing::Types<CheckGroup, ChoiceGroup>;
TYPED_TEST_SUITE(NamedGroupTest, GroupTypes);

} // namespace

// Were the two types one, the typed suite would run the same cases twice and prove nothing about
// the second.
static_assert(!std::is_same_v<CheckGroup, ChoiceGroup>, "the page hands out two distinct group types");
static_assert(std::is_same_v<decltype(std::declval<WebPage&>().checkGroup("")), CheckGroup>);
static_assert(std::is_same_v<decltype(std::declval<WebPage&>().choiceGroup("")), ChoiceGroup>);

TYPED_TEST(NamedGroupTest, radio_buttons_of_one_name_are_counted_ticked_and_read_in_document_order)
{
    TypeParam level = this->group("level");
    EXPECT_EQ(level.itemCount(), 3);
    EXPECT_FALSE(level.isChecked(1));
    level.check(1);
    EXPECT_EQ(this->ticked(), "good cheap");
    EXPECT_TRUE(level.isChecked(1));
    EXPECT_FALSE(level.isChecked(2));
    // Another level ticked replaces the first, as the page's radio buttons do.
    level.check(3);
    EXPECT_EQ(this->ticked(), "poor cheap");
    EXPECT_FALSE(level.isChecked(1));
    EXPECT_TRUE(level.isChecked(3));
    EXPECT_EQ(level.itemValue(2), "2");
    // A click cannot clear a radio button, but the group can: none of the three stays ticked.
    level.uncheck(3);
    EXPECT_EQ(this->ticked(), "cheap");
}

TYPED_TEST(NamedGroupTest, check_boxes_of_one_name_are_ticked_and_cleared_one_by_one)
{
    TypeParam tag = this->group("tag");
    EXPECT_EQ(tag.itemCount(), 2);
    EXPECT_TRUE(tag.isChecked(2));
    tag.uncheck(2);
    EXPECT_FALSE(tag.isChecked(2));
    tag.check(1);
    tag.check(2);
    EXPECT_EQ(this->ticked(), "fast cheap");
    EXPECT_EQ(tag.itemValue(1), G("发货快"));
    EXPECT_EQ(tag.itemValue(2), "cheap");
}

TYPED_TEST(NamedGroupTest, positions_outside_the_group_address_no_element)
{
    TypeParam level = this->group("level");
    // Positions count from 1, so with three radio buttons 0 and 4 are the nearest misses on either
    // side.
    for (long long position : {0LL, -1LL, 4LL, 1000LL}) {
        SCOPED_TRACE(position);
        level.check(position);
        EXPECT_FALSE(level.isChecked(position));
        EXPECT_EQ(level.itemValue(position), "");
    }
    EXPECT_EQ(this->ticked(), "cheap");
    TypeParam tag = this->group("tag");
    // With two boxes, 0 and 3 lie just outside. Were 3 clamped to 2, `cheap` would be cleared and
    // the check below would fail.
    tag.uncheck(0);
    tag.uncheck(3);
    EXPECT_EQ(this->ticked(), "cheap");
}

TYPED_TEST(NamedGroupTest, only_the_automation_truth_counts_as_ticked)
{
    TypeParam odd = this->group("odd");
    ASSERT_EQ(odd.itemCount(), 1);
    EXPECT_FALSE(odd.isChecked(1)); // no "checked" at all
    // Automation's true is -1, so 1, 2 and a non-empty string, all truthy in JavaScript, must read
    // as not ticked. The element is a span because an input's own `checked` turns whatever is
    // assigned into a boolean, and the raw value would be lost.
    const struct {
        const char* value;
        bool ticked;
    } cases[] = {{"1", false}, {"2", false}, {"'x'", false}, {"0", false}, {"-1", true}, {"true", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // An expando: what the program's world holds is what it reads.
        this->programScript(QStringLiteral("document.getElementById('odd').checked = %1").arg(c.value));
        EXPECT_EQ(odd.isChecked(1), c.ticked);
    }
}

TYPED_TEST(NamedGroupTest, a_name_no_element_bears_and_an_unbound_page_give_empty_groups)
{
    WebPage unbound;
    for (TypeParam empty : {this->group("nothing"), groupOf<TypeParam>(unbound, "level")}) {
        EXPECT_EQ(empty.itemCount(), 0);
        EXPECT_FALSE(empty.isChecked(1));
        EXPECT_EQ(empty.itemValue(1), "");
        empty.check(1);
        empty.uncheck(1);
    }
    EXPECT_TRUE(groupOf<TypeParam>(unbound, "level").elements().isEmpty());
    EXPECT_FALSE(this->group("nothing").elements().isEmpty()); // an empty collection, still a collection
    EXPECT_EQ(this->ticked(), "cheap");
}

TYPED_TEST(NamedGroupTest, a_group_outlives_its_page_object_and_its_copies)
{
    TypeParam other = this->group("tag");
    TypeParam level;
    {
        WebPage shortLived;
        ASSERT_TRUE(shortLived.attach(std::nullopt, this->browser->nativeWindow()));
        TypeParam handedOut = groupOf<TypeParam>(shortLived, "level");
        // The copy has to keep the collection alive by itself: the group it came from and the page
        // that gave it are both destroyed before its first use.
        level = handedOut.copy();
        handedOut.destroy();
        shortLived.destroy();
    }
    this->page.destroy();
    EXPECT_EQ(level.itemCount(), 3);
    level.check(2);
    EXPECT_EQ(this->ticked(), "fair cheap");

    // bindElements swaps the collection; destroy leaves an empty group.
    level.bindElements(other.elements());
    EXPECT_EQ(level.itemCount(), 2);
    // Both groups now stand on the same two boxes; destroying one must not empty the other, which
    // still counts 2 below.
    level.destroy();
    EXPECT_TRUE(level.elements().isEmpty());
    EXPECT_EQ(level.itemCount(), 0);
    EXPECT_EQ(other.itemCount(), 2);
}

TYPED_TEST(NamedGroupTest, elements_added_after_binding_are_seen)
{
    TypeParam level = this->group("level");
    ASSERT_EQ(level.itemCount(), 3);
    this->script("const extra = document.createElement('input'); extra.type = 'radio'; extra.name = 'level';"
                 "extra.value = '0'; extra.id = 'extra'; document.forms[0].appendChild(extra);");
    EXPECT_EQ(level.itemCount(), 4);
    EXPECT_EQ(level.itemValue(4), "0");
    level.check(4);
    EXPECT_EQ(this->ticked(), "cheap extra");
    this->script("document.getElementById('good').remove()");
    EXPECT_EQ(level.itemCount(), 3);
    // With `good` gone the rest move up: `fair`, value 2, was at position 2 and is now at 1. A
    // position is no lasting handle to an element.
    EXPECT_EQ(level.itemValue(1), "2");
}

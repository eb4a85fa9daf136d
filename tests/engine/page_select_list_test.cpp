// WebPage's select lists in the real engine: choosing a list by name, id or
// position, and reading, rewriting and selecting its options.

#include "page_fixture.h"
#include "test_support.h"

namespace {

// Puts WebPage::selectList and the SelectList it returns through one page whose four lists are
// built to be confused: two names differ only in letter case, one list has no name and one has no
// options, while a fifth list sits in a frame. The fixture loads the page afresh before each test,
// so a test may rewrite options without touching the next. Changes are checked from both sides,
// through the SelectList and through script that reads the page's own elements. Positions handed
// to a list count from 1, but its selected index counts from 0.
const QByteArray kLists = R"(<html><head><title>Lists</title></head><body>
<select name=City id=s1><option value=bj>Beijing<option value=sh selected>Shanghai<option value=gz>Guangzhou</select>
<select name=city2 id=S2><option>a</select>
<select name=CITY id=s3></select>
<select id=s4><option>x</select>
<iframe src="/framed"></iframe>
</body></html>)";

class SelectListTest : public PageFixture {
protected:
    void SetUp() override
    {
        // Served before the page is opened, because the frame in kLists asks for /framed while
        // /lists is loading.
        server.serve("/framed", "<html><body><select name=framed id=inFrame><option>f</select></body></html>");
        ASSERT_TRUE(open("/lists", kLists));
    }

    // The id tells the lists apart where the names do not. For a list bound to nothing the cases
    // expect an empty text here.
    QString boundId(const SelectList& list) { return QString::fromStdString(list.element().readText("id")); }
};

} // namespace

TEST_F(SelectListTest, chooses_the_list_by_name_id_or_position_and_binds_nothing_that_matches_nothing)
{
    struct Case {
        const char* query;
        int mode;
        const char* bound; // "": bound to nothing
    };
    // Mode 0 compares the query with names, mode 1 with ids, and mode 2 takes it as a position
    // from 1: "4" binds s4, while "0", "9" and "x" bind nothing. Modes 3 and -1 bind nothing even
    // for a name that exists.
    const Case cases[] = {
        {"city", 0, "s1"},      // letter case ignored, the first in document order wins
        {"CITY2", 0, "S2"},     {"s2", 1, "S2"},
        {"", 0, "s4"},          // the first list without a name
        {"nothere", 0, ""},     // not the last list of the body
        {"nothere", 1, ""},     {"framed", 0, ""}, // lists inside frames are not searched
        {"2", 2, "S2"},         {"4", 2, "s4"},    {"0", 2, ""}, {"9", 2, ""}, {"x", 2, ""},
        {"city", 3, ""},        {"city", -1, ""},
    };
    for (const auto& c : cases) {
        const SelectList list = page.selectList(c.query, c.mode);
        EXPECT_EQ(boundId(list), c.bound) << c.query << " mode " << c.mode;
        EXPECT_EQ(list.element().isEmpty(), *c.bound == '\0') << c.query << " mode " << c.mode;
        EXPECT_EQ(list.options().isEmpty(), *c.bound == '\0') << c.query << " mode " << c.mode;
    }
}

TEST_F(SelectListTest, reads_rewrites_and_selects_options_by_position)
{
    const SelectList list = page.selectList("City", 0);
    EXPECT_EQ(list.optionCount(), 3);
    EXPECT_EQ(list.optionText(1), "Beijing");
    EXPECT_EQ(list.optionValue(2), "sh");
    EXPECT_EQ(list.selectedIndex(), 1); // the page's own index, from 0

    // Position 3 is the option gz, which the page itself counts as index 2.
    EXPECT_TRUE(list.selectOption(3));
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(js("document.getElementById('s1').value").toString(), "gz");

    EXPECT_TRUE(list.setOptionText(1, G("北京")));
    EXPECT_TRUE(list.setOptionValue(2, "shanghai"));
    EXPECT_EQ(js("document.getElementById('s1').options[0].text").toString(), "北京");
    EXPECT_EQ(list.optionText(1), G("北京"));
    EXPECT_EQ(js("document.getElementById('s1').options[1].value").toString(), "shanghai");

    // Positions outside the options address nothing.
    EXPECT_EQ(list.optionText(0), "");
    EXPECT_EQ(list.optionValue(4), "");
    EXPECT_FALSE(list.setOptionText(4, "x"));
    // The refused write to position 4 must not have added a fourth option.
    EXPECT_EQ(js("document.getElementById('s1').options.length").toInt(), 3);

    EXPECT_EQ(page.selectList("s3", 1).selectedIndex(), -1); // a list without options selects nothing
}

TEST_F(SelectListTest, a_list_bound_to_nothing_gives_empty_results)
{
    // Three ways to be unbound: an id that matches nothing, a WebPage without a document, and a
    // SelectList never bound at all.
    for (const SelectList& list : {page.selectList("nothere", 1), WebPage().selectList("city", 0), SelectList{}}) {
        EXPECT_EQ(list.optionCount(), 0);
        EXPECT_EQ(list.optionText(1), "");
        EXPECT_EQ(list.optionValue(1), "");
        EXPECT_FALSE(list.setOptionValue(1, "x"));
        EXPECT_FALSE(list.selectOption(1));
        // An unbound list answers 0, unlike a bound list without options, which answers -1.
        EXPECT_EQ(list.selectedIndex(), 0);
    }
    ASSERT_TRUE(open("/none", "<html><body><p>no lists</p></body></html>"));
    EXPECT_TRUE(page.selectList("x", 1).element().isEmpty());
    EXPECT_EQ(page.selectList("x", 1).optionCount(), 0);
}

TEST_F(SelectListTest, copy_shares_the_list_and_destroy_lets_go_of_it)
{
    SelectList list = page.selectList("1", 2);
    const SelectList copy = list.copy();
    EXPECT_TRUE(copy.element().sharesWith(list.element()));
    EXPECT_TRUE(copy.options().sharesWith(list.options()));
    // Only this object's references are dropped. The copy holds its own, so the three options of
    // s1 can still be read through it.
    list.destroy();
    EXPECT_TRUE(list.element().isEmpty());
    EXPECT_TRUE(list.options().isEmpty());
    EXPECT_EQ(copy.optionCount(), 3);

    SelectList rebound;
    rebound.bindElement(page.findElement("S2", 0));
    EXPECT_EQ(rebound.optionText(1), "a");
    // Binding an empty object has to drop the former options too, or the count would still be 1.
    rebound.bindElement(AutoObject{});
    EXPECT_EQ(rebound.optionCount(), 0);
}

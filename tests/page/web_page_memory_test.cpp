// The page object on documents described in memory: the operations' own
// logic, fast and without the engine. The engine's tests prove the same
// operations on served pages.

#include <gtest/gtest.h>

#include "described_document.h"
#include "page/web_page.h"
#include "test_support.h"

namespace {

// The elements stand in page order, and the tests name them by their position here: 0 is the
// hidden input, 1 and 4 are the links, 3 and 5 the buttons. Adding or moving an element shifts the
// numbers the tests below expect.
DescribedDocument form()
{
    return DescribedDocument(
        "<HTML>page</HTML>",
        {
            {"input", {{"id", "total"}, {"name", "count"}, {"type", "hidden"}, {"value", "12"}}, ""},
            {"a", {{"href", "http://shop.test/item?id=7"}}, G("宝贝 七")},
            {"input", {{"type", "text"}, {"name", "q"}, {"value", ""}}, ""},
            {"input", {{"type", "Submit"}, {"value", G("提交评价")}}, ""},
            {"a", {{"href", "http://shop.test/help"}}, "Help"},
            {"input", {{"type", "image"}, {"src", "http://shop.test/go.gif"}}, ""},
        });
}

} // namespace

TEST(web_page_in_memory, reads_and_writes_fields_by_id_and_by_name)
{
    DescribedDocument document = form();
    WebPage page;
    ASSERT_TRUE(page.attach(document.document()));
    EXPECT_EQ(page.pageText("outerHTML"), "<HTML>page</HTML>");
    EXPECT_EQ(page.fieldValue("total", 0), "12");
    EXPECT_EQ(page.fieldValue("count", 1), "12");
    EXPECT_EQ(page.fieldValue("count", 0), ""); // mode 0 looks up ids only
    EXPECT_TRUE(page.setFieldValue("q", 1, G("雨靴")));
    // Element 2 is the input named "q". The value is read from the document rather than through
    // the page, which proves that the write reached the element.
    EXPECT_EQ(document.attribute(2, "value"), G("雨靴"));
    EXPECT_FALSE(page.setFieldValue("nothing", 1, "x"));
}

TEST(web_page_in_memory, clicks_the_first_link_or_button_each_mode_finds)
{
    // Mode 2 takes the text as a position counted from 1: link "2" is element 4, button "2" is
    // element 5, because the hidden and text inputs do not count as buttons. Mode 3 matches the
    // visible text and mode 4 part of the address. With exact set, "宝贝" no longer finds "宝贝 七".
    // Mode 0 goes by id and clicks even the hidden input; the unknown mode 9 finds nothing.
    const struct {
        bool link;
        const char* text;
        int mode;
        bool exact;
        int clicked; // element index, -1: none
    } cases[] = {
        {true, "2", 2, false, 4},
        {true, "宝贝", 3, false, 1},
        {true, "宝贝", 3, true, -1},
        {true, "HELP", 3, false, 4},
        {true, "item?id=7", 4, false, 1},
        {true, "3", 2, false, -1},
        {false, "1", 2, false, 3},
        {false, "2", 2, false, 5},
        {false, "提交评价", 3, true, 3},
        {false, "go.gif", 4, false, 5},
        {false, "total", 0, false, 0},
        {false, "x", 9, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new document for each case, so that its list of clicks holds this case's alone.
        DescribedDocument document = form();
        WebPage page;
        page.attach(document.document());
        const bool done = c.link ? page.clickLink(G(c.text), c.mode, c.exact) : page.clickButton(G(c.text), c.mode, c.exact);
        EXPECT_EQ(done, c.clicked >= 0);
        // The whole list is compared, so a second click or a click on another element fails too.
        EXPECT_EQ(document.clicked, c.clicked >= 0 ? std::vector<std::size_t>{std::size_t(c.clicked)}
                                                   : std::vector<std::size_t>{});
    }
}

TEST(web_page_in_memory, every_reference_it_takes_is_given_back)
{
    DescribedDocument document = form();
    {
        WebPage page;
        page.attach(document.document());
        page.clickLink("Help", 3);
        page.fieldValue("count", 1);
        page.destroy();
    }
    // Counted after the page is destroyed and out of scope; the document lives on to be asked.
    EXPECT_EQ(document.peer().handleCount(), 0u);
}

// The list's "total" read from the page as the legacy writer wrote it out.

#include "marketplace/list_total.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(list_total, reads_the_value_of_the_first_element_whose_id_is_total)
{
    struct Case {
        const char* html;
        std::optional<Text> total;
    };
    const Case cases[] = {
        {"<FORM name=evalForm><INPUT type=hidden id=total name=total value=12></FORM>", Text("12")},
        {"<INPUT id=total value=\"3\">", Text("3")},
        {"<INPUT id='total' value='7'>", Text("7")},
        {"<INPUT id=total>", Text("")},
        {"<INPUT id=total value=\"\">", Text("")},
        {"<INPUT id=total value=1><INPUT id=total value=2>", Text("1")},
        {"<INPUT id=totals value=9><INPUT name=total value=8>", std::nullopt},
        {"<INPUT id=Total value=9>", std::nullopt},
        {"<INPUT title=\"a &quot;b' id=total\" value=4>", std::nullopt},
        {"<DIV id=total>5</DIV>", Text("")},
        {"no markup at all", std::nullopt},
        {"", std::nullopt},
        // What a page's script or a comment holds is no element.
        {"<SCRIPT>var s = '<input id=total value=99>';</SCRIPT><INPUT id=total value=2>", Text("2")},
        {"<!-- <INPUT id=total value=99> --><INPUT id=total value=2>", Text("2")},
        {"<STYLE>/* <i id=total value=9> */</STYLE>", std::nullopt},
        // A title the marketplace escaped cannot make one.
        {"<TD>&lt;INPUT id=total value=99&gt;</TD><INPUT id=total value=2>", Text("2")},
        // Cut short: nothing rather than a guess.
        {"<INPUT id=total value=\"12", std::nullopt},
        {"<SCRIPT>document.write('<input id=total value=5>')", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listTotal(c.html), c.total) << c.html;
}

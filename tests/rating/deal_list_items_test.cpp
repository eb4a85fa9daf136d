// A deal list item read back on characters: a "|" byte inside a two-byte
// character, or a field ending in half a character, never moves a field.

#include "marketplace/deal_list_items.h"

#include <gtest/gtest.h>

TEST(deal_list_item, is_split_at_bars_that_are_characters_and_never_at_a_byte_inside_one)
{
    const struct {
        const char* name;
        PendingDeal deal;
        PendingDeal shown; // as the item gives it back
    } cases[] = {
        {"a title whose characters end in the byte of a bar", {"\x81|\x81|", "9", "8"}, {"\x81|\x81|", "9", "8"}},
        {"a title that ends in half a character", {"ab\x81", "9", "8"}, {"ab", "9", "8"}},
        {"a counterpart with the byte of a bar in a character", {"t", "9", "\x81|x"}, {"t", "9", "\x81|x"}},
        {"a deal number with the byte of a bar in a character", {"t", "\x81|", "8"}, {"t", "\x81|", "8"}},
        {"a deal number that ends in half a character", {"t", "9\xFE", "8"}, {"t", "9", "8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text item = dealListItemText(c.deal);
        EXPECT_EQ(dealIdOfListItem(item), c.shown.dealId);
        const std::optional<PendingDeal> deal = dealOfListItem(item);
        ASSERT_TRUE(deal);
        EXPECT_EQ(deal->title, c.shown.title);
        EXPECT_EQ(deal->dealId, c.shown.dealId);
        EXPECT_EQ(deal->counterpartUin, c.shown.counterpartUin);
    }
}

// The fast list readers and text services against the ones they replaced
// (tests/reference): the same bytes for pages made of the readers' markers
// in every letter case, double-byte characters whose trail bytes look like
// ASCII, lone lead bytes, blanks and NULs, cut and joined at random.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "list_page.h"
#include "marketplace/pending_deals.h"
#include "reference/reference_readers.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// Builds pages by joining randomly picked markers and awkward bytes. Everything is drawn from one
// seeded generator, so a run can be repeated with the same pages.
class PageMaker {
public:
    explicit PageMaker(unsigned seed) : random_(seed)
    {
        const SiteConfig s = demoSiteConfig();
        // Most markers appear in two spellings that differ only in letter case, and user numbers
        // and links are split into pieces, so that random joining sometimes gives a complete row
        // and more often a broken one.
        pieces_ = {"<TD class=tdSide>", "<td CLASS=tdside>", "target=_blank>", "TARGET=_BLANK>", G("一口价"),
                   "<DIV><A href=\"" + s.accountBase + "/cgi-bin/rate?sDealID=",
                   "<div><a HREF=\"" + s.accountBase + "/CGI-BIN/rate?sdealid=", G("\">评价"),
                   s.shopBase + "/cgi-bin/user_info?uin=", "\" target=_blank", s.chatBase + "/pa?p=1:", ":17",
                   "<A href=\"" + s.shopBase + "/cgi-bin/user_info?uin=", "<a HREF=\"" + s.chatBase + "/pa?p=1:",
                   "<DIV class=sideT>", "<DIV id=footV3 class=m950>", "<SCRIPT>PageInfo(\"eval_list\",1,", ");",
                   "</A>", "</a>", "12345", " ", "\r\n", "\t", std::string(1, '\0'),
                   // double-byte characters whose trail byte is an ASCII letter or "<"
                   "\xB0\x41", "\xB0\x61", "\xC4\x3C", G("宝贝"), "\xB0", "\xFE", "<", ">", "\"", "=", "a", "T"};
    }

    Text page(std::size_t parts)
    {
        Text page;
        std::uniform_int_distribution<std::size_t> pick(0, pieces_.size() - 1);
        std::uniform_int_distribution<int> cut(0, 3);
        // About one piece in four is cut to its first half. A piece of a single byte then becomes
        // empty, so even a page with several parts can be shorter than expected.
        for (std::size_t i = 0; i < parts; ++i) {
            const Text& piece = pieces_[pick(random_)];
            // now and then only a part of a marker
            page += cut(random_) == 0 ? piece.substr(0, piece.size() / 2) : piece;
        }
        return page;
    }

    // Hands out the generator itself, not a copy, so that draws made by a test also move the
    // sequence behind the pages.
    std::mt19937& random() { return random_; }

private:
    std::mt19937 random_;
    std::vector<Text> pieces_;
};

// The sizes are asserted first because the loop indexes both lists by the length of one. A
// mismatch leaves this function at once, and the page is printed so that the case can be
// reproduced.
void expectSameRows(const std::vector<PendingDeal>& fast, const std::vector<PendingDeal>& before, const Text& page)
{
    ASSERT_EQ(fast.size(), before.size()) << page;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].title, before[i].title) << "row " << i + 1 << " of " << page;
        EXPECT_EQ(fast[i].dealId, before[i].dealId) << "row " << i + 1 << " of " << page;
        EXPECT_EQ(fast[i].counterpartUin, before[i].counterpartUin) << "row " << i + 1 << " of " << page;
        EXPECT_EQ(fast[i].chatUin, before[i].chatUin) << "row " << i + 1 << " of " << page;
    }
}

// Runs both parsers over the same page, each against its reference: the plain list of deals, and
// the region with its page count and rows.
void expectSameReadings(const Text& page, const SiteConfig& sites)
{
    expectSameRows(parsePendingDeals(page, sites), reference::parsePendingDeals(page, sites), page);
    const DealListRegion fast = parseDealListRegion(page, sites);
    const DealListRegion before = reference::parseDealListRegion(page, sites);
    EXPECT_EQ(fast.pageCount, before.pageCount) << page;
    expectSameRows(fast.rows, before.rows, page);
}

} // namespace

TEST(readers_differential, read_made_up_pages_as_the_readers_before_them)
{
    PageMaker maker(12);
    const SiteConfig sites = demoSiteConfig();
    // The loop ends at the first page that differs, which keeps the output to one case. Page sizes
    // run from 1 to 60 pieces and then start again.
    for (int i = 0; i < 3000 && !testing::Test::HasFailure(); ++i)
        expectSameReadings(maker.page(1 + static_cast<std::size_t>(i % 60)), sites);
}

TEST(readers_differential, read_written_list_pages_as_the_readers_before_them)
{
    const SiteConfig sites = demoSiteConfig();
    std::vector<ListRow> rows;
    // Every seventh title contains closing link tags, every eleventh row has no deal id and every
    // fifth number has a blank inside. Row 0 has all three at once.
    for (int i = 0; i < 200; ++i)
        rows.push_back({i % 7 == 0 ? "宝贝 </A> 两个 </A>" : "运动鞋 男款", i % 11 == 0 ? "" : std::to_string(1000 + i),
                        i % 5 == 0 ? "2 0001" : std::to_string(20000 + i)});
    expectSameReadings(listPageHtml(sites, rows, "200", "4"), sites);
    // A list without rows and with empty texts in place of the numbers must also read the same.
    expectSameReadings(listPageHtml(sites, {}, "", ""), sites);
}

TEST(readers_differential, text_services_find_cut_split_and_replace_as_before)
{
    PageMaker maker(34);
    // Includes -1, so that a start before the text is compared as well. Starts up to 40 often lie
    // beyond the end of a short text.
    std::uniform_int_distribution<int> startAt(-1, 40);
    for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i) {
        const Text text = maker.page(static_cast<std::size_t>(1 + i % 25));
        // The search text is one or two pieces cut to between 1 and 9 bytes. It can end in the
        // middle of a marker or a double-byte character, and it can be empty when a single byte
        // was halved.
        const Text left = maker.page(1 + static_cast<std::size_t>(i % 3 == 0)).substr(0, 1 + static_cast<std::size_t>(i % 9));
        const Text right = maker.page(1);
        const long long start = startAt(maker.random());
        // Both letter-case modes run on the same text and start. textBetween gets the flag
        // negated, since its argument has the opposite sense to that of findText.
        for (const bool ignoreCase : {false, true}) {
            EXPECT_EQ(findText(text, left, start, ignoreCase), reference::findText(text, left, start, ignoreCase))
                << text << " / " << left << " from " << start << (ignoreCase ? " ignoring case" : "");
            EXPECT_EQ(textBetween(text, left, right, !ignoreCase, i % 5),
                      reference::textBetween(text, left, right, !ignoreCase, i % 5))
                << text << " / " << left << " / " << right;
        }
        EXPECT_EQ(splitText(text, left), reference::splitText(text, left)) << text << " / " << left;
        // The last argument runs through -1, 0 and 1 as i advances, so each of these is compared
        // with many texts.
        EXPECT_EQ(replaceText(text, left, "#", start, i % 3 - 1), reference::replaceText(text, left, "#", start, i % 3 - 1))
            << text << " / " << left;
        EXPECT_EQ(squeezeText(text), reference::squeezeText(text)) << text;
    }
}

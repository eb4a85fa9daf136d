// The writer on markup the engine could not give, or with facts the page got
// wrong. The rules themselves are proven in the real engine
// (tests/engine/legacy_html_writer_test.cpp), on the engine's own markup.

#include "legacy_html/legacy_html_writer.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace {

std::string written(std::u16string_view markup, std::vector<std::pair<std::u16string_view, std::size_t>> rawTexts = {})
{
    EngineMarkup element;
    element.outer = false;
    element.localName = u"div";
    element.markup = markup;
    element.rawTexts = std::move(rawTexts);
    return gbkToUtf8(writeLegacyHtml(element));
}

} // namespace

TEST(legacy_html_writer_core, takes_a_raw_texts_extent_only_where_its_end_tag_stands)
{
    const std::u16string_view markup = u"<script>a='</script>'</script><p>x</p>";
    const struct {
        std::size_t extent;
        const char* written;
    } cases[] = {
        {13, "<SCRIPT>a='</script>'</SCRIPT>\r\n<P>x</P>"},        // the page's extent
        {5, "<SCRIPT>a='</SCRIPT>'\r\n<P>x</P>"},                  // not at an end tag: the first end tag
        {1000, "<SCRIPT>a='</SCRIPT>'\r\n<P>x</P>"},               // beyond the markup
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(markup, {{u"script", c.extent}}), c.written) << c.extent;
    // Extents go by name, in document order.
    EXPECT_EQ(written(u"<style>s</style><script>a='</script>'</script>", {{u"script", 13}, {u"style", 1}}),
              "<STYLE>s</STYLE><SCRIPT>a='</script>'</SCRIPT>");
}

TEST(legacy_html_writer_core, closes_what_cut_off_markup_leaves_open)
{
    const struct {
        std::u16string_view markup;
        const char* written;
    } cases[] = {
        {u"<p>a", "<P>a</P>"},
        {u"<p id=\"a", "<P></P>"},
        {u"<script>x", "<SCRIPT>x</SCRIPT>"},
        {u"<!-- x", "<!-- x"},
        {u"</", ""},
        {u"<", "<></>"},
        {u"x</b></p>", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.markup), c.written);
}

TEST(legacy_html_writer_core, writes_gbk_and_question_marks_for_what_gbk_cannot_hold)
{
    // Hangul and emoji are not in GBK; the engine escapes no-break spaces.
    EXPECT_EQ(written(u"<b title=\"\ud55c\u8bc4\u00e9\">\U0001F600&nbsp;\u4ef7</b>"), "<B title=?评é>?&nbsp;价</B>");
}

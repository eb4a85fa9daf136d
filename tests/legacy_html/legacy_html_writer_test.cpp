// The writer on markup the engine could not give, or with facts the page got
// wrong. The rules themselves are proven in the real engine
// (tests/engine/legacy_html_writer_test.cpp), on the engine's own markup.

#include "legacy_html/background_html_writer.h"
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

TEST(legacy_html_writer_core, a_comment_holding_its_own_end_keeps_the_rest_of_the_document)
{
    // A script can make a comment whose text holds "-->"; the engine writes
    // it as it is, so the comment seems to end early and what follows in it
    // reads as markup the engine never writes (a value without quotes).
    const struct {
        std::u16string_view markup;
        const char* rest;
    } cases[] = {
        {u"<!--x--><b title=y>--><p class=\"a\">rest</p>", "<P class=a>rest</P>"},
        {u"<!--x--><b title=y>--><p>rest</p>", "<P>rest</P>"},
        // a quote in the comment's text takes the next tag with it, no more
        {u"<!--x--><b title=\"y>--><p class=\"a\">rest</p><p>more</p>", "rest\r\n<P>more</P>"},
        {u"<!--x--><b title>--><div id=\"d\"><i>rest</i></div>", "<DIV id=d><I>rest</I></DIV>"},
    };
    for (const auto& c : cases)
        EXPECT_NE(written(c.markup).find(c.rest), std::string::npos) << written(c.markup);
}

TEST(legacy_html_writer_core, unmatched_end_tags_and_blanks_before_comments_still_work)
{
    // What the faster bookkeeping must keep: an end tag closes the nearest
    // open element of its name and what is open inside it; one without an
    // open element is left out; blanks before comments go between blocks.
    const struct {
        std::u16string_view markup;
        const char* written;
    } cases[] = {
        {u"<b><i><u>x</i>y</b>z", "<B><I><U>x</U></I>y</B>z"},
        {u"<b><b>x</b>y</b>z", "<B><B>x</B>y</B>z"},
        {u"<b>x</em></i>y</b>", "<B>xy</B>"},
        {u"<span><b>x</span></b>y", "<SPAN><B>x</B></SPAN>y"},
        {u"<div>a</div> <!--c--> <!--d--> <div>b</div>", "<DIV>a</DIV><!--c--><!--d-->\r\n<DIV>b</DIV>"},
        {u"<div>a</div> <!--c--> <!--d--> <b>b</b>", "<DIV>a</DIV> <!--c--> <!--d--> <B>b</B>"},
        {u"<p> <!--c--> <div> <!--d--> </div> x</p>", "<P><!--c-->\r\n<DIV><!--d--></DIV> x</P>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.markup), c.written) << std::string(c.markup.begin(), c.markup.end());
}

TEST(legacy_html_writer_core, one_character_anywhere_in_a_long_value_decides_its_quotes)
{
    // Long values are looked at eight characters a step: the character that
    // makes a value quoted, or not plain, counts in every place of a step
    // and after the last whole one.
    const struct {
        std::u16string_view asTheEngineWritesIt;
        std::string_view written;
        char quote; // '\0': no quotes
    } cases[] = {
        {u"!", "!", '\0'},
        {u"(", "(", '\0'},
        {u"\u4e2d", "\u4e2d", '\0'},
        {u"&amp;", "&", '\0'},
        {u" ", " ", '"'},
        {u"\t", "\t", '"'},
        {u"%", "%", '"'},
        {u"'", "'", '"'},
        {u"<", "&lt;", '"'},
        {u">", "&gt;", '"'},
        {u"&nbsp;", "&nbsp;", '"'},
        {u"\u3000", "\u3000", '"'},
        {u"&quot;", "\"", '\''},
    };
    const std::u16string plain = u"abcdefghijklmnopqrstuvw"; // 23: two steps and seven more
    for (const auto& c : cases) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::u16string markup = u"<span title=\"";
            markup += plain.substr(0, at);
            markup += c.asTheEngineWritesIt;
            markup += plain.substr(at);
            markup += u"\">x</span>";
            const std::string ascii(plain.begin(), plain.end());
            std::string value = ascii.substr(0, at) + std::string(c.written) + ascii.substr(at);
            if (c.quote != '\0')
                value = c.quote + value + c.quote;
            EXPECT_EQ(written(markup), "<SPAN title=" + value + ">x</SPAN>") << c.written << " at " << at;
        }
    }
}

TEST(legacy_html_writer_core, markup_written_while_it_comes_is_written_as_the_whole)
{
    // Each piece of markup may be cut anywhere by the parts it crosses in: in
    // a text, a tag, an attribute's value, a comment, a raw text or its end
    // tag, right after the start tag of a PRE. Whatever the cuts, the
    // writing is that of the whole markup.
    const struct {
        std::u16string_view markup;
        std::vector<std::pair<std::u16string_view, std::size_t>> rawTexts;
    } cases[] = {
        {u"<div class=\"sideT\"><table><tbody><tr><td class=\"tdSide\"><a href=\"http://s/item?id=1\" "
         u"target=\"_blank\">\u5b9d\u8d1d 1</a> \u4e00\u53e3\u4ef7</td></tr></tbody></table></div>",
         {}},
        {u"<p>a  b\n c</p>  <div> x </div> <!--c--> <!--d--> <div>b</div> <b>t</b>", {}},
        {u"<pre>\nkept  as\tis</pre><textarea>\n\nt</textarea><p>&amp;&lt;&nbsp;</p>", {}},
        {u"<script>a='</script>'</script><style>s</style><p>x</p>", {{u"script", 13}, {u"style", 1}}},
        {u"<script>no extent</script><xmp><b></xmp>", {}},
        {u"<input name=\"a=&quot;b\" value=\"it's &quot;q&quot;\" checked=\"\"><td style=\"color:red; x\">", {}},
        {u"<svg viewBox=\"0 0 1 1\"><foreignObject><p>h</p></foreignObject></svg><math><mi>x</mi></math>", {}},
        {u"<b><i>x</b>y</i></em>z<!--x--><b title=y>--><p class=\"a\">rest</p>", {}},
        {u"<p>cut off <a href=\"x", {}},
    };
    for (const auto& c : cases) {
        EngineMarkup element;
        element.outer = false;
        element.localName = u"body";
        element.markup = c.markup;
        element.rawTexts = c.rawTexts;
        const Text whole = writeLegacyHtml(element);
        // The same storage throughout, as the parts make it.
        const std::u16string storage(c.markup);
        const std::u16string_view markup = storage;
        LegacyHtmlWriter byCharacter(element, markup.size());
        for (std::size_t length = 0; length <= markup.size(); ++length)
            byCharacter.write(markup.substr(0, length));
        EXPECT_EQ(byCharacter.finish(markup), whole) << gbkToUtf8(whole);
        for (std::size_t cut = 0; cut <= markup.size(); ++cut) {
            LegacyHtmlWriter once(element, markup.size());
            once.write(markup.substr(0, cut));
            EXPECT_EQ(once.finish(markup), whole) << "cut at " << cut;
        }
    }
}

TEST(legacy_html_writer_core, a_writer_on_its_own_thread_writes_the_parts_as_the_whole)
{
    std::u16string markup;
    for (int row = 0; row < 2000; ++row)
        markup += u"<tr><td class=\"tdSide\"><a href=\"http://s/item?id=" + std::u16string(1, static_cast<char16_t>(u'0' + row % 10)) +
                  u"\">\u5b9d\u8d1d</a>  x </td></tr><!--c--> <script>a='</script>'</script>";
    EngineMarkup element;
    element.outer = false;
    element.localName = u"tbody";
    element.markup = markup;
    for (int row = 0; row < 2000; ++row)
        element.rawTexts.emplace_back(u"script", 13);
    const Text whole = writeLegacyHtml(element);

    for (const std::size_t part : {std::size_t{1}, std::size_t{977}, std::size_t{65536}, markup.size()}) {
        BackgroundHtmlWriter writer(element, markup.size());
        for (std::size_t at = 0; at < markup.size(); at += part)
            ASSERT_TRUE(writer.add(std::u16string_view(markup).substr(at, part)));
        EXPECT_EQ(writer.finish(), whole) << "parts of " << part;
    }

    // More than announced is refused; a writer given up on ends without
    // waiting for markup that never comes.
    BackgroundHtmlWriter refusing(element, 4);
    EXPECT_TRUE(refusing.add(u"<tr>"));
    EXPECT_FALSE(refusing.add(u"<"));
    BackgroundHtmlWriter abandoned(element, markup.size());
    EXPECT_TRUE(abandoned.add(std::u16string_view(markup).substr(0, 5000)));
}

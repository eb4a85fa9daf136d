// The legacy-style HTML writer, run in the real engine on pages served over
// loopback: each rule of the legacy writer as a table of source HTML and the
// HTML written back, then a whole rating-list page and the readers on it.

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform_qt/browser_environment.h"
#include "platform/encoding.h"
#include "platform_qt/legacy_html_reply.h"
#include "platform_qt/web_engine_automation.h"
#include "marketplace/pending_deals.h"
#include "marketplace/site_config.h"
#include "test_support.h"

namespace {

// One page served on loopback, loaded with the platform's page scripts.
class WriterPage {
public:
    WriterPage() : page_(sharedBrowserProfile()) { WebEngineAutomation::installPageScripts(&page_); }

    // Empty when all went well, else what failed.
    std::string open(const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8")
    {
        server_.serve("/page", body, contentType);
        if (!loadAndWait(page_, server_.url("/page")))
            return "the page did not load";
        if (evaluate("typeof __bulkrateAutomation.markup").toString() != "function")
            return "the bridge is not defined in the page";
        return {};
    }

    // In the program's world, where the bridge is; the DOM is the page's.
    QVariant evaluate(const QString& script) { return evaluateProgramScript(page_, script); }
    // In the page's own world.
    QVariant evaluateInPage(const QString& script) { return evaluateScript(page_, script); }

    // What the bridge answers for an HTML read of the node a script
    // expression gives (`part`: outer or inner), written by the program.
    QVariant markup(const QString& part, const QString& node)
    {
        return evaluate(QStringLiteral("__bulkrateAutomation.markup(%1, '%2', %3)").arg(node, part, rawNames()));
    }
    std::string outer(const QString& node) { return gbkToUtf8(writtenLegacyHtml(markup("outer", node))); }
    std::string inner(const QString& node) { return gbkToUtf8(writtenLegacyHtml(markup("inner", node))); }

    static QString rawNames()
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(rawTextNames())).toJson(QJsonDocument::Compact));
    }

private:
    LoopbackServer server_; // outlives the page that loads from it
    QWebEnginePage page_;
};

struct WrittenCase {
    const char* source;  // HTML as the page sends it
    const char* written; // the writer's innerHTML of a DIV holding it
};

// Serves all sources in one page, each in a DIV of its own, and compares
// what the writer makes of each DIV's content.
void expectWritten(const std::vector<WrittenCase>& cases)
{
    QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>";
    for (std::size_t i = 0; i < cases.size(); ++i)
        html += "<div id=\"case" + QByteArray::number(qulonglong(i)) + "\">" + cases[i].source + "</div>";
    html += "</body></html>";
    WriterPage page;
    ASSERT_EQ(page.open(html), "");
    const QVariantList markups =
        page.evaluate(QStringLiteral("Array.from({length: %1}, (_, i) => "
                                     "__bulkrateAutomation.markup(document.getElementById('case' + i), 'inner', %2))")
                          .arg(cases.size())
                          .arg(WriterPage::rawNames()))
            .toList();
    ASSERT_EQ(markups.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(gbkToUtf8(writtenLegacyHtml(markups[qsizetype(i)])), cases[i].written)
            << "source: " << cases[i].source;
}

} // namespace

TEST(legacy_html_writer, writes_html_element_names_in_capitals_and_others_as_the_page_gave_them)
{
    expectWritten({
        {"<span>a</span><b>b</b>", "<SPAN>a</SPAN><B>b</B>"},
        {"<Font color=red>x</FONT>", "<FONT color=red>x</FONT>"},
        {"<my-widget>x</my-widget><Blink2>y</Blink2>", "<my-widget>x</my-widget><blink2>y</blink2>"},
        {"<!-- a <b> & c -->x<!---->", "<!-- a <b> & c -->x<!---->"},
        {"<template><b>x</b> <i>y</i></template>", "<TEMPLATE><B>x</B> <I>y</I></TEMPLATE>"},
        // SVG keeps its names; HTML inside it is HTML again
        {"<svg viewBox=\"0 0 9 9\"><circle r=1 /><foreignObject><label>x</label><div>y</div></foreignObject></svg>",
         "<svg viewBox=\"0 0 9 9\"><circle r=\"1\"></circle><foreignObject><LABEL>x</LABEL>\r\n<DIV>y</DIV>"
         "</foreignObject></svg>"},
        {"<svg><title>t</title><a xlink:href=#x>l</a></svg><math><mi>x</mi></math>",
         "<svg><title>t</title><a xlink:href=\"#x\">l</a></svg><math><mi>x</mi></math>"},
    });
}

TEST(legacy_html_writer, writes_attribute_names_in_lower_case_but_the_legacy_spellings_in_dom_order)
{
    expectWritten({
        {"<span TITLE=t ID=i Class=c>x</span>", "<SPAN title=t id=i class=c>x</SPAN>"},
        {"<table cellspacing=0 cellpadding=2 bgcolor=red><tr valign=top><td colspan=2 rowspan=1 nowrap>x</td></tr>"
         "</table>",
         "<TABLE cellSpacing=0 cellPadding=2 bgColor=red>\r\n<TBODY>\r\n<TR vAlign=top>\r\n"
         "<TD colSpan=2 rowSpan=1 noWrap>x</TD></TR></TBODY></TABLE>"},
        {"<input maxlength=5 readonly tabindex=3 accesskey=k name=q>",
         "<INPUT maxLength=5 readOnly tabIndex=3 accessKey=k name=q>"},
        {"<img usemap=#m src=a.png><div leftmargin=0 topmargin=0></div>",
         "<IMG useMap=#m src=\"a.png\">\r\n<DIV leftMargin=0 topMargin=0></DIV>"},
        {"<iframe frameborder=0 src=about:blank></iframe>", "<IFRAME frameBorder=0 src=\"about:blank\"></IFRAME>"},
        {"<meta http-equiv=Content-Type content=\"text/html; charset=gbk\">",
         "<META http-equiv=Content-Type content=\"text/html; charset=gbk\">"},
    });
}

TEST(legacy_html_writer, writes_boolean_attributes_bare_with_checked_in_capitals)
{
    expectWritten({
        {"<input type=checkbox checked>", "<INPUT type=checkbox CHECKED>"},
        {"<input type=radio checked=checked disabled=\"\">", "<INPUT type=radio CHECKED disabled>"},
        {"<input type=checkbox checked=false>", "<INPUT type=checkbox CHECKED>"},
        {"<select multiple><option selected value=1>a</option></select>",
         "<SELECT multiple><OPTION selected value=1>a</OPTION></SELECT>"},
    });
}

TEST(legacy_html_writer, quotes_values_only_where_the_legacy_writer_did)
{
    expectWritten({
        // href and src always
        {"<a href=x.htm>a</a><img src=a.png>", "<A href=\"x.htm\">a</A><IMG src=\"a.png\">"},
        // plain values of known attributes bare, & as it is
        {"<a target=_blank class=tdSide title=\"a&amp;b=c\">a</a>", "<A target=_blank class=tdSide title=a&b=c>a</A>"},
        {"<form action=/test/ method=get><input type=text value=1.5></form>",
         "<FORM action=/test/ method=get><INPUT type=text value=1.5></FORM>"},
        {"<a href=\"/r?a=1&amp;b=2\">a</a>", "<A href=\"/r?a=1&b=2\">a</A>"},
        // empty values and attributes that HTML does not know
        {"<span title=\"\" id=\"\">x</span>", "<SPAN title=\"\" id=\"\">x</SPAN>"},
        {"<span data-x=1 foo=bar role=note>x</span>", "<SPAN data-x=\"1\" foo=\"bar\" role=\"note\">x</SPAN>"},
        // values holding white space, % < >
        {"<span class=\"a b\" title=\"a\tb\">x</span>", "<SPAN class=\"a b\" title=\"a\tb\">x</SPAN>"},
        // a no-break space is written as in text, and makes the value quoted
        {"<span title=\"a\xC2\xA0" "b\">x</span>", "<SPAN title=\"a&nbsp;b\">x</SPAN>"},
        {"<a href=\"/s?q=a&nbsp;b&amp;c=1\">x</a>", "<A href=\"/s?q=a&nbsp;b&c=1\">x</A>"},
        {"<span style=\"font-family:a\xC2\xA0" "b\">x</span>", "<SPAN style=\"FONT-FAMILY: a&nbsp;b\">x</SPAN>"},
        {"<span width=100%>x</span>", "<SPAN width=\"100%\">x</SPAN>"},
        // "<" and ">" in a value as entities: no value may start a tag
        {"<span title=\"a<b\" lang=\"a>b\">x</span>", "<SPAN title=\"a&lt;b\" lang=\"a&gt;b\">x</SPAN>"},
        {"<span title='<TD class=tdSide>'>x</span>", "<SPAN title=\"&lt;TD class=tdSide&gt;\">x</SPAN>"},
        // the quote character
        {"<span title=\"it's\">x</span>", "<SPAN title=\"it's\">x</SPAN>"},
        {"<span title='say \"hi\"'>x</span>", "<SPAN title='say \"hi\"'>x</SPAN>"},
        {"<span title=\"it's &quot;x&quot;\">x</span>", "<SPAN title=\"it's &quot;x&quot;\">x</SPAN>"},
        // names the parser takes as they come
        {"<span a\"b=1 =c=2>x</span>", "<SPAN a\"b=\"1\" =c=\"2\">x</SPAN>"},
    });
}

TEST(legacy_html_writer, writes_style_as_named_pairs_from_the_attribute_text)
{
    expectWritten({
        {"<span style=color:red>x</span>", "<SPAN style=\"COLOR: red\">x</SPAN>"},
        {"<span style=\"color: red; font-weight:bold;\">x</span>", "<SPAN style=\"COLOR: red; FONT-WEIGHT: bold\">x</SPAN>"},
        // the text as written, not the engine's reading of it
        {"<span style=\"color:#f00;display:none\">x</span>", "<SPAN style=\"COLOR: #f00; DISPLAY: none\">x</SPAN>"},
        {"<span style=\"  background:url(a;b.png) ; ;font-family:'x;y'\">x</span>",
         "<SPAN style=\"BACKGROUND: url(a;b.png); FONT-FAMILY: 'x;y'\">x</SPAN>"},
        {"<span style=\"margin:0 \n  auto /* centre */; nonsense; :1; top:\">x</span>",
         "<SPAN style=\"MARGIN: 0 auto\">x</SPAN>"},
        {"<span style=\"\">x</span>", "<SPAN style=\"\">x</SPAN>"},
        // custom properties keep their case, or var() would not find them
        {"<span style=\"--main-Color:red;color:var(--main-Color)\">x</span>",
         "<SPAN style=\"--main-Color: red; COLOR: var(--main-Color)\">x</SPAN>"},
    });
}

TEST(legacy_html_writer, writes_void_elements_without_end_tag_and_every_other_with_one)
{
    expectWritten({
        {"<p>a<br>b<wbr>c</p>", "<P>a<BR>b<WBR>c</P>"},
        {"<img src=a.png><input name=q><hr>", "<IMG src=\"a.png\"><INPUT name=q>\r\n<HR>"},
        {"<map name=m><area shape=rect href=a></map><embed src=a.swf>",
         "<MAP name=m><AREA shape=rect href=\"a\"></MAP><EMBED src=\"a.swf\">"},
        {"<table><colgroup><col span=2></colgroup></table>", "<TABLE><COLGROUP><COL span=2></COLGROUP></TABLE>"},
        {"<span></span><p></p><li></li>", "<SPAN></SPAN>\r\n<P></P>\r\n<LI></LI>"},
    });
}

TEST(legacy_html_writer, escapes_text_and_collapses_white_space_outside_preformatted_elements)
{
    expectWritten({
        {"<span>a &amp; b &lt;c&gt; \"d\"</span>", "<SPAN>a &amp; b &lt;c&gt; \"d\"</SPAN>"},
        {"a&nbsp;b&#160;&nbsp;c", "a&nbsp;b&nbsp;&nbsp;c"},
        {"<span>  a \n\t b  </span>", "<SPAN> a b </SPAN>"},
        // white space between two inline elements, or an inline and a block, stays as one blank
        {"<b>a</b>\n  <i>b</i>", "<B>a</B> <I>b</I>"},
        {"<b>a</b>\n <div>b</div>", "<B>a</B> \r\n<DIV>b</DIV>"},
        // between block elements it goes, comments or not
        {"<div>a</div>\n  <div>b</div>", "<DIV>a</DIV>\r\n<DIV>b</DIV>"},
        {"<ul>\n <li>a</li>\n <li>b</li>\n</ul>", "<UL>\r\n<LI>a</LI>\r\n<LI>b</LI></UL>"},
        {"<div>a</div> <!--c--> <div>b</div>", "<DIV>a</DIV><!--c-->\r\n<DIV>b</DIV>"},
        {"<div>a</div> <!--c--> <b>b</b>", "<DIV>a</DIV> <!--c--> <B>b</B>"},
        {"<table>\n <tr>\n  <td> a </td>\n </tr>\n</table>",
         "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD> a </TD></TR></TBODY></TABLE>"},
        // preformatted content is kept, at any depth, and still escaped
        {"<pre>  a\n   b &amp; c</pre>", "<PRE>  a\n   b &amp; c</PRE>"},
        {"<pre><b>  x  </b>\n <div>  y</div></pre>", "<PRE><B>  x  </B>\n <DIV>  y</DIV></PRE>"},
        {"<textarea>  a<b\n c</textarea>", "<TEXTAREA>  a&lt;b\n c</TEXTAREA>"},
        {"<listing>  a   b</listing>", "<LISTING>  a   b</LISTING>"},
        {"<xmp>  a <b> & c</xmp>", "<XMP>  a <b> & c</XMP>"},
        // the parser eats a line feed right after these start tags: one is
        // written for it, so the content keeps its own
        {"<pre>\n\nHash functions</pre>", "<PRE>\n\nHash functions</PRE>"},
        {"<pre>\nx</pre><pre><b>\ny</b></pre>", "<PRE>x</PRE>\r\n<PRE><B>\ny</B></PRE>"},
        {"<textarea>\n\n a</textarea>", "<TEXTAREA>\n\n a</TEXTAREA>"},
        {"<listing>\n\n\tb</listing>", "<LISTING>\n\n\tb</LISTING>"},
    });
}

TEST(legacy_html_writer, writes_script_and_style_content_verbatim)
{
    expectWritten({
        {"<script>var s = 1 < 2 && \"<b>  x&amp;</b>\";\n  s = 0;</script>",
         "<SCRIPT>var s = 1 < 2 && \"<b>  x&amp;</b>\";\n  s = 0;</SCRIPT>"},
        {"<script type=text/javascript>\n</script>", "<SCRIPT type=text/javascript>\n</SCRIPT>"},
        {"<style>p > a { color: red }\n  b {}</style>", "<STYLE>p > a { color: red }\n  b {}</STYLE>"},
        {"<noscript><b>no  script</b></noscript>", "<NOSCRIPT><b>no  script</b></NOSCRIPT>"},
        // the text's extent is the element's own, even where it holds its end tag
        {"<script><!--\nfunction ad() { document.write('<script src=\"/ad.js\"></script>'); }\n//--></script>"
         "<p>next</p>",
         "<SCRIPT><!--\nfunction ad() { document.write('<script src=\"/ad.js\"></script>'); }\n//--></SCRIPT>"
         "\r\n<P>next</P>"},
        {"<script>var s='<!--<script>x</script>-->';</script><div class=tdSide>x</div>",
         "<SCRIPT>var s='<!--<script>x</script>-->';</SCRIPT>\r\n<DIV class=tdSide>x</DIV>"},
        {"<style>a{}</style><script><!--\nvar a='<script></script>';\n--></script><script>var b=1;</script><b>c</b>",
         "<STYLE>a{}</STYLE><SCRIPT><!--\nvar a='<script></script>';\n--></SCRIPT><SCRIPT>var b=1;</SCRIPT><B>c</B>"},
        // a template's content is not among the document's elements, and
        // does not shift those that are
        {"<template><script>1</script></template><script><!--\nvar a='<script></script>';\n--></script>",
         "<TEMPLATE><SCRIPT>1</SCRIPT></TEMPLATE><SCRIPT><!--\nvar a='<script></script>';\n--></SCRIPT>"},
    });
}

TEST(legacy_html_writer, breaks_the_line_before_block_start_tags_but_not_at_the_start)
{
    expectWritten({
        {"<p>a</p><p>b</p>", "<P>a</P>\r\n<P>b</P>"},
        {"<a href=x>a</a><span>b</span><em>c</em>", "<A href=\"x\">a</A><SPAN>b</SPAN><EM>c</EM>"},
        {"<b>x</b><h1>a</h1><h6>b</h6><blockquote>c</blockquote><address>d</address><center>e</center>"
         "<fieldset>f</fieldset><form></form><pre>g</pre><hr>",
         "<B>x</B>\r\n<H1>a</H1>\r\n<H6>b</H6>\r\n<BLOCKQUOTE>c</BLOCKQUOTE>\r\n<ADDRESS>d</ADDRESS>\r\n"
         "<CENTER>e</CENTER>\r\n<FIELDSET>f</FIELDSET>\r\n<FORM></FORM>\r\n<PRE>g</PRE>\r\n<HR>"},
        {"<dl><dt>a</dt><dd>b</dd></dl><ol><li>c</li></ol>",
         "<DL>\r\n<DT>a</DT>\r\n<DD>b</DD></DL>\r\n<OL>\r\n<LI>c</LI></OL>"},
        {"<table><caption>c</caption><thead><tr><th>h</th></tr></thead><tfoot><tr><td>f</td></tr></tfoot></table>",
         "<TABLE>\r\n<CAPTION>c</CAPTION>\r\n<THEAD>\r\n<TR>\r\n<TH>h</TH></TR></THEAD>\r\n<TFOOT>\r\n<TR>\r\n"
         "<TD>f</TD></TR></TFOOT></TABLE>"},
        // the start is the start of what is written, even after dropped white space
        {"\n  <div>a</div>", "<DIV>a</DIV>"},
    });
}

TEST(legacy_html_writer, reads_the_dom_past_names_the_page_gives_its_form_controls)
{
    // A form's controls shadow its members of the same name.
    WriterPage page;
    ASSERT_EQ(page.open("<form id=f name=evalForm><input name=outerHTML><input name=innerHTML><input name=nodeType>"
                        "<input name=namespaceURI><input name=parentNode></form>"),
              "");
    const std::string form = "<FORM id=f name=evalForm><INPUT name=outerHTML><INPUT name=innerHTML><INPUT name=nodeType>"
                             "<INPUT name=namespaceURI><INPUT name=parentNode></FORM>";
    EXPECT_EQ(page.outer("document.getElementById('f')"), form);
    EXPECT_EQ(page.inner("document.body"), form);
}

TEST(legacy_html_writer, writes_an_element_the_document_and_a_frames_document)
{
    WriterPage page;
    ASSERT_EQ(page.open("<!DOCTYPE html>\n<html lang=\"zh\">\n<head>\n<title>T</title>\n</head>\n"
                        "<body leftmargin=\"0\" topmargin=\"0\">\n<div id=\"box\"><p>a</p></div>\n"
                        "<iframe id=\"frame\" srcdoc=\"<p>in frame</p>\"></iframe><pre>a  <b id=\"inpre\"> x  y </b></pre>"
                        "<script id=\"script\">var a = \"<b>  x\";</script>\n</body>\n</html>\n"),
              "");
    const std::string frame = "<IFRAME id=frame srcdoc=\"&lt;p&gt;in frame&lt;/p&gt;\"></IFRAME>";
    const std::string body = "<BODY leftMargin=0 topMargin=0>\r\n<DIV id=box>\r\n<P>a</P></DIV> " + frame +
                             "\r\n<PRE>a  <B id=inpre> x  y </B></PRE><SCRIPT id=script>var a = \"<b>  x\";</SCRIPT></BODY>";
    const struct {
        const char* part;
        const char* node;
        std::string written;
    } cases[] = {
        {"outer", "document.getElementById('box')", "<DIV id=box>\r\n<P>a</P></DIV>"},
        {"inner", "document.getElementById('box')", "<P>a</P>"},
        {"outer", "document", "<HTML lang=zh><HEAD><TITLE>T</TITLE></HEAD>\r\n" + body + "</HTML>"},
        {"inner", "document", "<HEAD><TITLE>T</TITLE></HEAD>\r\n" + body},
        {"outer", "document.body", body},
        {"outer", "frames[0].document", "<HTML><HEAD></HEAD>\r\n<BODY>\r\n<P>in frame</P></BODY></HTML>"},
        // an element inside PRE keeps its white space; a script its text
        {"outer", "document.getElementById('inpre')", "<B id=inpre> x  y </B>"},
        {"inner", "document.getElementById('inpre')", " x  y "},
        {"inner", "document.getElementById('script')", "var a = \"<b>  x\";"},
        // script-made text is written as it is, end tag and all
        {"outer", "Object.assign(document.createElement('script'), {textContent: \"a='</script><b>'\"})",
         "<SCRIPT>a='</script><b>'</SCRIPT>"},
        {"inner", "Object.assign(document.createElement('style'), {textContent: 'a{}</style>b{}'})", "a{}</style>b{}"},
        // what script put into a void element is not written
        {"outer", "Object.assign(document.createElement('img'), {textContent: 'x'})", "<IMG>"},
        // what is no element or document has no HTML
        {"outer", "null", ""},
        {"inner", "undefined", ""},
        {"outer", "({})", ""},
        {"inner", "'x'", ""},
        {"outer", "document.createTextNode('x')", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gbkToUtf8(writtenLegacyHtml(page.markup(c.part, c.node))), c.written) << c.part << " " << c.node;

    // What script changed is what is written.
    page.evaluate("{ const b = document.getElementById('box'); b.setAttribute('bgColor', 'red');"
                  "b.firstChild.append(document.createElement('br'), ' b'); }");
    EXPECT_EQ(page.outer("document.getElementById('box')"),
              "<DIV id=box bgColor=red>\r\n<P>a<BR> b</P></DIV>");
}

TEST(legacy_html_writer, cannot_be_replaced_by_the_page)
{
    WriterPage page;
    ASSERT_EQ(page.open("<p>x</p>"), "");
    page.evaluateInPage("window.__bulkrateAutomation = {markup: () => ({t: 's', v: 'forged'})};"
                        "Element.prototype.getElementsByTagName = () => ({length: 1e15});"
                        "Array.prototype.push = function () { return 0; };");
    EXPECT_EQ(page.outer("document.body"), "<BODY>\r\n<P>x</P></BODY>");
}

namespace {

// A rating-list page as the marketplace sends it: lower-case tags, quoted
// values, indented rows.
std::string listPageSource()
{
    const SiteConfig sites = demoSiteConfig();
    struct Row {
        const char* title;
        const char* dealId;
        const char* uin;
    };
    const Row rows[] = {{"宝宝 连体衣 纯棉", "123", "20001"},
                        {"运动鞋 男款 42码", "124-1", "20002"},
                        {"iPhone 手机壳 &amp; 手机膜", "125", "20003"}};
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<title>评价管理</title>\n"
                       "<script>function PageInfo(list, page, count) { window.pageCount = count; }</script>\n"
                       "</head>\n<body>\n"
                       "<div id=\"headV3\" class=\"m950\"><a href=\"" + sites.shopBase +
                       "/\" target=\"_blank\">拍卖首页</a> <span>您好，欢迎光临</span></div>\n"
                       "<div class=\"sideT\">\n  <h3>等待评价的交易</h3>\n"
                       "  <form name=\"evalForm\" method=\"get\" action=\"/cgi-bin/rating\">"
                       "<input type=\"hidden\" id=\"total\" name=\"total\" value=\"3\"></form>\n"
                       "  <table class=\"tbRate\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\n"
                       "    <tr><th>宝贝</th><th>评价</th><th>对方</th></tr>\n";
    for (const Row& r : rows) {
        html += std::string("    <tr>\n      <td class=\"tdSide\"><a href=\"") + sites.shopBase +
                "/item?id=1\" target=\"_blank\">" + r.title +
                "</a> 一口价 <span class=\"price\">35.00元</span></td>\n      <td>\n        <div><a href=\"" +
                sites.accountBase + "/cgi-bin/rate?sDealID=" + r.dealId + "\">评价</a></div>\n      </td>\n"
                "      <td><a href=\"" + sites.shopBase + "/cgi-bin/user_info?uin=" + r.uin +
                "\" target=\"_blank\">昵称</a> <a href=\"" + sites.chatBase + "/pa?p=1:" + r.uin +
                ":17\" target=\"_blank\"><img border=\"0\" src=\"" + sites.chatBase + "/pa?p=2:" + r.uin +
                ":17\"></a></td>\n    </tr>\n";
    }
    html += "  </table>\n  <div class=\"pages\"><script>PageInfo(\"eval_list\",1,3);</script></div>\n</div>\n"
            "<div id=\"footV3\" class=\"m950\">版权所有</div>\n</body>\n</html>\n";
    return html;
}

// The written outerHTML of the list page served in `charset`, in UTF-8.
std::string writtenListPage(const QByteArray& charset)
{
    const std::string source = listPageSource();
    const QByteArray body = charset == "gbk" ? QByteArray::fromStdString(utf8ToGbk(source))
                                             : QByteArray::fromStdString(source);
    WriterPage page;
    const std::string problem = page.open(body, "text/html; charset=" + charset);
    if (!problem.empty())
        return problem;
    return page.outer("document");
}

} // namespace

TEST(legacy_html_writer, writes_a_list_page_with_the_markers_the_readers_look_for)
{
    using ::testing::HasSubstr;
    for (const QByteArray charset : {"gbk", "utf-8"}) {
        SCOPED_TRACE(charset.toStdString());
        const std::string written = writtenListPage(charset);
        EXPECT_THAT(written, HasSubstr("\r\n<TD class=tdSide><A href=\"http://shop.localhost:18080/item?id=1\" "
                                       "target=_blank>宝宝 连体衣 纯棉</A> 一口价 <SPAN class=price>"));
        EXPECT_THAT(written, HasSubstr("\r\n<TD>\r\n<DIV><A href=\"http://account.localhost:18080/cgi-bin/"
                                       "rate?sDealID=123\">评价</A></DIV></TD>"));
        EXPECT_THAT(written, HasSubstr("<A href=\"http://shop.localhost:18080/cgi-bin/user_info?uin=20001\" "
                                       "target=_blank>"));
        EXPECT_THAT(written, HasSubstr("<TABLE class=tbRate cellSpacing=0 cellPadding=0 width=\"100%\">"));
        EXPECT_THAT(written, HasSubstr("<INPUT type=hidden id=total name=total value=3>"));
        EXPECT_THAT(written, HasSubstr("\r\n<DIV class=pages><SCRIPT>PageInfo(\"eval_list\",1,3);</SCRIPT></DIV>"));
        EXPECT_THAT(written, HasSubstr("\r\n<DIV id=footV3 class=m950>版权所有</DIV></BODY></HTML>"));
        EXPECT_THAT(written, HasSubstr("iPhone 手机壳 &amp; 手机膜</A> 一口价"));
        EXPECT_EQ(written.rfind("<HTML><HEAD><TITLE>评价管理</TITLE>", 0), 0u) << written.substr(0, 80);
    }
}

TEST(legacy_html_writer, lets_the_readers_find_the_rows_of_a_written_list_page)
{
    const Text page = utf8ToGbk(writtenListPage("gbk"));
    const SiteConfig sites = demoSiteConfig();

    const auto rows = parsePendingDeals(page, sites);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].dealId, "");
    const struct {
        Text title, dealId, uin;
    } expected[] = {{G("宝宝连体衣纯棉"), "123", "20001"},
                    {G("运动鞋男款42码"), "124-1", "20002"},
                    {G("iPhone手机壳&amp;手机膜"), "125", "20003"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i + 1].title, expected[i].title) << "row " << i + 2;
        EXPECT_EQ(rows[i + 1].dealId, expected[i].dealId) << "row " << i + 2;
        EXPECT_EQ(rows[i + 1].counterpartUin, expected[i].uin) << "row " << i + 2;
    }

    // The list tool reads one row per deal of the region, and the page count.
    const DealListRegion region = parseDealListRegion(page, sites);
    EXPECT_EQ(region.pageCount, "3");
    ASSERT_EQ(region.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(region.rows[i].dealId, expected[i].dealId) << "region row " << i + 1;
        EXPECT_EQ(region.rows[i].counterpartUin, expected[i].uin) << "region row " << i + 1;
    }
}

TEST(legacy_html_writer, writes_the_rest_of_the_document_after_a_comment_a_script_made_with_its_own_end)
{
    // Only a script can put "-->" into a comment; the engine writes it as it
    // is, and what follows it in the comment is no markup of the engine's.
    WriterPage page;
    ASSERT_EQ(page.open("<!DOCTYPE html><html><body><div id=\"box\"><span id=\"s\">a</span>"
                        "<p class=\"tdSide\">rest</p><div><a href=\"/x\">link</a></div></div></body></html>"),
              "");
    page.evaluate("document.getElementById('s').after(document.createComment('x--><b title=y>'))");
    const std::string written = page.outer("document.getElementById('box')");
    EXPECT_NE(written.find("<P class=tdSide>rest</P>\r\n<DIV><A href=\"/x\">link</A></DIV>"), std::string::npos)
        << written;
}

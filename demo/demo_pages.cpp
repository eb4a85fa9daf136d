/*
 * Builds each page as a string of GBK bytes from UTF-8 templates. Most builders fill a body first
 * and hand it to the shared shell, while the rating list fills a whole page of its own from rows
 * it has built before. fillPage inserts values as they are, so the builders escape deal, visitor
 * and message text themselves and pass site addresses and finished markup unescaped. Nothing is
 * kept between calls. The rating pages are tied together by the role number in their links, which
 * leads back to the right list.
 */
#include "demo_pages.h"

#include <string>

#include "demo/page_template.h"
#include "platform/encoding.h"
#include "text/text_helpers.h"

namespace {

// Decimal digits have the same bytes in GBK as in ASCII, so the result goes into a page without
// conversion.
Text number(long long value)
{
    return std::to_string(value);
}

// Gives the number the list address expects in "type". It has to agree with the values of
// RatingRole and with the numbers written into the links of welcomePage.
Text roleType(RatingRole role)
{
    return role == RatingRole::Buyer ? "0" : "1";
}

// The shell of every small page. The list page has its own, longer head.
constexpr std::string_view kShell = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>$TITLE$ - 演示集市</title>
<style type="text/css">
body { font-size: 12px; font-family: SimSun, sans-serif; margin: 0; }
.m950 { width: 950px; margin: 0 auto; }
.box { width: 950px; margin: 10px auto; }
</style>
</head>
<body>
<div class="box">
$BODY$
</div>
<div id="footV3" class="m950">演示集市 本地演示站点</div>
</body>
</html>
)";

// The body must be finished GBK markup: fillPage converts its template but not its values, which
// is why the title is converted here. Placeholders of the body have to be filled before this call,
// since inserted values are not scanned again.
Text shell(std::string_view titleUtf8, const Text& body)
{
    return fillPage(kShell, {{"TITLE", gbk(titleUtf8)}, {"BODY", body}});
}

// PageInfo counts pages from 1, but the "page" of the address counts from 0. The previous page is
// therefore current - 2 and the next one is current itself: on page 2 of 3 the links ask for
// page=0 and page=2. With no deals it gets current 1 and count 0 and writes neither link.
constexpr std::string_view kListPage = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>评价管理 - 等待我评价的交易</title>
<style type="text/css">
body { font-size: 12px; font-family: SimSun, sans-serif; margin: 0; }
.m950 { width: 950px; margin: 0 auto; }
.sideT { width: 950px; margin: 10px auto; }
.tbRate td, .tbRate th { border-bottom: 1px solid #e5e5e5; padding: 6px; }
.tdSide { text-align: left; }
.pageInfo { display: block; text-align: right; padding: 6px; }
</style>
<script type="text/javascript">
var evalType = $TYPE$;
function PageInfo(listName, current, count) {
  var html = '<span class="pageInfo">第' + current + '页/共' + count + '页';
  if (current > 1)
    html += ' <a href="/cgi-bin/rating?page=' + (current - 2) + '&total=0&type=' + evalType + '">上一页</a>';
  if (current < count)
    html += ' <a href="/cgi-bin/rating?page=' + current + '&total=0&type=' + evalType + '">下一页</a>';
  document.write(html + '</span>');
}
</script>
</head>
<body>
<div id="headV3" class="m950"><a href="$ACCOUNT$/">我的账户</a> | <a href="$SHOP$/">演示集市首页</a> <span>您好，$UIN$</span></div>
<div class="sideT">
<h3>等待我评价的交易（我是$ROLE$）</h3>
<form name="evalForm" method="get" action="/cgi-bin/rating"><input type="hidden" id="total" name="total" value="$TOTAL$"></form>
<table class="tbRate" cellspacing="0" cellpadding="0" width="100%">
<tr>
<th>宝贝</th>
<th>交易单号</th>
<th>$COUNTERPART$</th>
</tr>
$ROWS$</table>
<div class="pages"><script>PageInfo("eval_list",$CURRENT$,$PAGES$);</script></div>
</div>
<div id="footV3" class="m950">演示集市 本地演示站点</div>
</body>
</html>
)";

// One deal. The list readers cut each row's fields from the text after the
// row's tdSide cell: the title from the first link that opens a new window up
// to the words of a fixed price, so the title link comes first; the deal
// number from the rating link, which must follow its div without white
// space; the counterpart from the shop's user link (href before target) and
// from the chat link. The status image asks for "p=2", so that only the chat
// link itself carries "p=1".
constexpr std::string_view kListRow = R"(<tr>
<td class="tdSide"><a href="$SHOP$/item?id=$ITEM$" target="_blank">$TITLE$</a> 一口价</td>
<td>$DEAL$<div><a href="$ACCOUNT$/cgi-bin/rate?sDealID=$DEAL$">评价</a></div></td>
<td><a href="$SHOP$/cgi-bin/user_info?uin=$UIN$" target="_blank">$NICK$</a> <a href="$CHAT$/pa?p=1:$UIN$:17" target="_blank"><img src="$CHAT$/pa?p=2:$UIN$:17" border="0" alt="给我留言"></a></td>
</tr>
)";

// Spans the three columns of the table and has no tdSide cell, so it does not look like a deal to
// a reader that goes by that cell.
constexpr std::string_view kEmptyListRow = R"(<tr>
<td colspan="3">暂时没有等待您评价的交易。</td>
</tr>
)";

// The named controls are the four keys checkRatingForm accepts, so a control renamed or added here
// gets the posted form refused unless kFormKeys follows. No level is preselected: a form sent
// without a choice has no "level" field at all, which that check answers with its own message.
constexpr std::string_view kDealRatingBody = R"(<h3>评价交易</h3>
<table class="dealInfo">
<tr><td>交易单号：</td><td>$DEAL$</td></tr>
<tr><td>宝贝：</td><td><a href="$SHOP$/item?id=$ITEM$" target="_blank">$TITLE$</a></td></tr>
<tr><td>$COUNTERPART$：</td><td><a href="$SHOP$/cgi-bin/user_info?uin=$UIN$" target="_blank">$NICK$</a></td></tr>
</table>
<form name="rateForm" method="post" action="/cgi-bin/evalrate/submit">
<input type="hidden" name="sDealID" value="$DEAL$">
<p>评价等级：<input type="radio" name="level" value="3" id="level3"><label for="level3">好评</label>
<input type="radio" name="level" value="2" id="level2"><label for="level2">中评</label>
<input type="radio" name="level" value="1" id="level1"><label for="level1">差评</label></p>
<p>评价内容：<br><textarea name="ratecontent" rows="5" cols="60"></textarea></p>
<p><input type="submit" name="rateSubmit" value="提交评价"></p>
</form>
<p><a href="/cgi-bin/rating?page=0&amp;total=0&amp;type=$TYPE$">返回等待评价的交易</a></p>)";

// Names the other side of the deal: a user who sold sees the word for buyer, and the other way
// round.
Text counterpartWord(RatingRole userRole)
{
    return gbk(userRole == RatingRole::Seller ? "买家" : "卖家");
}

} // namespace

// The two links differ in "type" alone, 1 for deals the user sold and 0 for deals he bought, and
// both open the first page, which is number 0.
Text welcomePage(const SiteConfig& sites, const Text& userUin)
{
    return shell("我的账户", fillPage(R"(<h3>欢迎回来，$UIN$！</h3>
<p>您已登录演示集市。</p>
<ul>
<li><a href="$ACCOUNT$/cgi-bin/rating?page=0&amp;total=0&amp;type=1">等待我评价的交易（我是卖家）</a></li>
<li><a href="$ACCOUNT$/cgi-bin/rating?page=0&amp;total=0&amp;type=0">等待我评价的交易（我是买家）</a></li>
</ul>)",
                                      {{"UIN", htmlEscape(userUin)}, {"ACCOUNT", sites.accountBase}}));
}

// Uses the shell and not the list template, and so stays without the hidden "total" field that the
// list page has even when it is empty.
Text loginPage(const SiteConfig& sites)
{
    return shell("请登录", fillPage(R"(<h3>请先登录</h3>
<p>您还没有登录，或者登录已经过期。</p>
<p><a href="$ACCOUNT$/">登录演示账户</a></p>)",
                                    {{"ACCOUNT", sites.accountBase}}));
}

// The title is the plain site name. Wording it like loginPage would take away the difference
// between the two pages.
Text signInFormPage(const SiteConfig& sites)
{
    return shell("演示集市", fillPage(R"(<form action="$ACCOUNT$/cgi-bin/session" method="post">
<p>账号 <input name="u"></p>
<p>密码 <input type="password" name="p"></p>
<p><input type="submit" value="进入"></p>
</form>)",
                                       {{"ACCOUNT", sites.accountBase}}));
}

// Cuts one page out of `pending`, builds its rows and then fills the page around them. With 23
// deals, 10 per page and pageIndex 2, first is 20, the rows are deals 20 to 22, and the page shows
// 3 of 3.
Text ratingListPage(const SiteConfig& sites, const Text& userUin, RatingRole role, int pageIndex, int dealsPerPage,
                    const std::vector<DemoDeal>& pending)
{
    // Zero or less stands for the usual number, which also keeps the division below from dividing
    // by zero.
    const auto perPage = static_cast<std::size_t>(dealsPerPage > 0 ? dealsPerPage : kDealsPerListPage);
    const std::size_t total = pending.size();
    // Rounds up, so a partly filled last page counts: 23 deals give 32 / 10 = 3 pages, 20 give 29
    // / 10 = 2, and none give 9 / 10 = 0.
    const std::size_t pages = (total + perPage - 1) / perPage;
    const std::size_t first = static_cast<std::size_t>(pageIndex) * perPage;
    Text rows;
    // The first bound ends a short last page and the second a full one. A page index past the end
    // fails the first bound at once and yields no rows.
    for (std::size_t i = first; i < total && i < first + perPage; ++i) {
        const DemoDeal& deal = pending[i];
        rows += fillPage(kListRow, {{"SHOP", sites.shopBase},
                                    {"ACCOUNT", sites.accountBase},
                                    {"CHAT", sites.chatBase},
                                    {"ITEM", htmlEscape(deal.itemId)},
                                    {"TITLE", htmlEscape(deal.title)},
                                    {"DEAL", htmlEscape(deal.dealId)},
                                    {"UIN", htmlEscape(deal.counterpartUin)},
                                    {"NICK", htmlEscape(deal.counterpartNick)}});
    }
    // Also reached when the index lies past the last page. "total" then still counts the deals
    // that wait elsewhere in the list.
    if (rows.empty())
        rows = fillPage(kEmptyListRow, {});
    // ROWS is finished markup and must not be escaped again. As values are not rescanned, a deal
    // title that contains "$UIN$" keeps these characters. TOTAL counts all pending deals and not
    // just the rows shown.
    return fillPage(kListPage, {{"TYPE", roleType(role)},
                                {"ACCOUNT", sites.accountBase},
                                {"SHOP", sites.shopBase},
                                {"UIN", htmlEscape(userUin)},
                                {"ROLE", gbk(role == RatingRole::Seller ? "卖家" : "买家")},
                                {"COUNTERPART", counterpartWord(role)},
                                {"TOTAL", number(static_cast<long long>(total))},
                                {"ROWS", rows},
                                {"CURRENT", number(pageIndex + 1LL)},
                                {"PAGES", number(static_cast<long long>(pages))}});
}

// The role comes from the deal itself, so the word for the other party and the link back always
// fit the list the deal belongs to. The deal number is filled in twice, once to be read and once
// in the hidden field that the form sends back.
Text dealRatingPage(const SiteConfig& sites, const DemoDeal& deal)
{
    return shell("评价交易", fillPage(kDealRatingBody, {{"DEAL", htmlEscape(deal.dealId)},
                                                    {"SHOP", sites.shopBase},
                                                    {"ITEM", htmlEscape(deal.itemId)},
                                                    {"TITLE", htmlEscape(deal.title)},
                                                    {"COUNTERPART", counterpartWord(deal.userRole)},
                                                    {"UIN", htmlEscape(deal.counterpartUin)},
                                                    {"NICK", htmlEscape(deal.counterpartNick)},
                                                    {"TYPE", roleType(deal.userRole)}}));
}

// Shows the GBK copy of the rating text; the UTF-8 copy in the record would be garbled in a page
// declared as GBK.
Text ratingAcceptedPage(const SiteConfig& sites, const RatingRecord& record)
{
    return shell("评价成功", fillPage(R"(<h3>评价成功</h3>
<p>交易 $DEAL$ 已评价：$TEXT$</p>
<p><a href="$ACCOUNT$/cgi-bin/rating?page=0&amp;total=0&amp;type=$TYPE$">返回等待评价的交易</a></p>)",
                                      {{"DEAL", htmlEscape(record.dealId)},
                                       {"TEXT", htmlEscape(record.textGbk)},
                                       {"ACCOUNT", sites.accountBase},
                                       {"TYPE", roleType(record.role)}}));
}

// `problem` has to be GBK already. It is escaped here, so it may quote received values as they
// came.
Text ratingRefusedPage(const SiteConfig& sites, const Text& problem)
{
    return shell("评价失败", fillPage(R"(<h3>评价失败</h3>
<p class="error">$PROBLEM$</p>
<p><a href="$ACCOUNT$/">返回我的账户</a></p>)",
                                      {{"PROBLEM", htmlEscape(problem)}, {"ACCOUNT", sites.accountBase}}));
}

// The title is used twice, and each use converts it from UTF-8 for itself. It is not escaped and
// so must be plain words; the message is escaped as a whole and cannot carry markup.
Text messagePage(std::string_view titleUtf8, const Text& message)
{
    return shell(titleUtf8, fillPage("<h3>$TITLE$</h3>\n<p>$MESSAGE$</p>",
                                     {{"TITLE", gbk(titleUtf8)}, {"MESSAGE", htmlEscape(message)}}));
}

// `deal` may be null, which means that no deal offers this item; the visitor then gets a short
// notice instead of the details.
Text itemPage(const SiteConfig& sites, const Text& itemId, const DemoDeal* deal)
{
    // The item number goes in raw because messagePage escapes the whole line. Escaping it here too
    // would make the character references visible.
    if (deal == nullptr)
        return messagePage("宝贝", concatText(gbk("宝贝编号 "), itemId, gbk(" 已下架。")));
    return shell("宝贝详情", fillPage(R"(<h3>$TITLE$</h3>
<p>宝贝编号：$ITEM$ 一口价</p>
<p><a href="$ACCOUNT$/">我的账户</a></p>)",
                                      {{"TITLE", htmlEscape(deal->title)},
                                       {"ITEM", htmlEscape(itemId)},
                                       {"ACCOUNT", sites.accountBase}}));
}

// An empty nick is replaced by a general word. The nick and the number stay raw here because
// messagePage escapes them.
Text userInfoPage(const Text& uin, const Text& nick)
{
    return messagePage("用户信息", concatText(nick.empty() ? gbk("用户") : nick, gbk("（QQ "), uin, gbk("）")));
}

Text statusImageGif()
{
    // Unsigned, because values above 127 would be a narrowing error in a braced list where char is
    // signed.
    static constexpr unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x33, 0x99, 0x33, 0xFF, 0xFF, 0xFF,
        0x21, 0xF9, 0x04, 0x01, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B,
    };
    // The length is passed explicitly: the data contains zero bytes, and a plain C string would
    // end at the first one.
    return Text(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

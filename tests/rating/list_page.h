/*
 * Builds the HTML of a rating list as test input, so that a test can state its rows as plain
 * values and compare them with what a parser reads back. listPageHtml puts the rows inside the
 * sideT division, ahead of footV3, and calls listRowHtml for them in the order given.
 */
#pragma once
// Rating-list pages as the browser writes them out, built from rows.

#include <string>
#include <vector>

#include "marketplace/site_config.h"
#include "test_support.h"

struct ListRow {
    std::string title;  // UTF-8; written between the title link and "一口价"
    std::string dealId; // empty: the row has no rating link
    std::string uin;
};

// Values go in as they are, without HTML escaping, so a caller who needs an escaped title passes
// it escaped. The uin lands in both the profile link and the chat link, there as "1:20001:17".
inline Text listRowHtml(const SiteConfig& s, const ListRow& r)
{
    std::string html = "\r\n<TR>\r\n<TD class=tdSide><A href=\"" + s.shopBase + "/item?id=1\" target=_blank>" +
                       r.title + "</A> 一口价</TD>\r\n<TD>";
    if (!r.dealId.empty())
        html += "\r\n<DIV><A href=\"" + s.accountBase + "/cgi-bin/rate?sDealID=" + r.dealId + "\">评价</A></DIV>";
    html += "</TD>\r\n<TD><A href=\"" + s.shopBase + "/cgi-bin/user_info?uin=" + r.uin +
            "\" target=_blank>nick</A> <A href=\"" + s.chatBase + "/pa?p=1:" + r.uin +
            ":17\" target=_blank>chat</A></TD></TR>";
    return G(html);
}

inline Text listPageHtml(const SiteConfig& s, const std::vector<ListRow>& rows, const std::string& total = "",
                         const std::string& pages = "1")
{
    Text html = G("<HTML><HEAD><TITLE>评价</TITLE></HEAD>\r\n<BODY>\r\n<DIV class=sideT>");
    if (!total.empty())
        html += "<INPUT id=total type=hidden value=" + total + ">";
    html += "\r\n<TABLE>\r\n<TBODY>";
    for (const auto& row : rows)
        html += listRowHtml(s, row);
    html += "</TBODY></TABLE><SCRIPT>PageInfo(\"eval_list\",1," + pages +
            ");</SCRIPT></DIV>\r\n<DIV id=footV3 class=m950>foot</DIV></BODY></HTML>";
    return html;
}

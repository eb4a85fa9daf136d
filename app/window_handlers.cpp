/*
 * Builds the account start address and shows the messages for the buyer check box and the about
 * request, keeping no state of its own.
 */
#include "window_handlers.h"

#include "platform/encoding.h"
#include "text/text_helpers.h"

Text accountStartAddress(const SiteConfig& sites) { return concatText(sites.accountBase, "/cgi-bin/mypaipai/index"); }

void onBuyerBoxClicked(const CheckBox& buyerBox, MessageBox& messages)
{
    // The state is read after the click, so it is the new one.
    if (buyerBox.isChecked()) {
        messages.show("你选择‘我是买家’，将作为买家评价卖家！默认好评！\r\n如果作为卖家评价买家，请勿选此项！"_gbk);
    } else {
        messages.show("作为卖家评价买家！默认好评！\r\n开始前请确认已在下方网页框登录，评价内容和QQ号码已填好。"_gbk);
    }
}

void onAboutRequested(MessageBox& messages)
{
    messages.show("批量评价助手 V1.2\r\n一次为所有待评价交易留下好评，卖家买家都适用。\r\n"
                  "评价记录写在窗口的日志框里，最后读取的评价列表页面保存在 infomation.txt。"_gbk);
}

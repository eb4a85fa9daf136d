/*
 * Composes the two messages the window shows on its own account, one chosen by the buyer box's
 * state after the click and one listing the program's files.
 */
#include "window_handlers.h"

#include "platform/encoding.h"
#include "rating/run_journal.h"
#include "text/text_helpers.h"

void onBuyerBoxClicked(const CheckBox& buyerBox, MessageBox& messages)
{
    if (buyerBox.isChecked()) {
        messages.show("你选择‘我是买家’，将作为买家评价卖家！默认好评！\r\n如果作为卖家评价买家，请勿选此项！"_gbk);
    } else {
        messages.show("作为卖家评价买家！默认好评！\r\n开始前请确认已在下方网页框登录，评价内容和QQ号码已填好。"_gbk);
    }
}

void onAboutRequested(MessageBox& messages, const ProgramFiles& files)
{
    // Paths are converted to GBK to match the literals they are joined with; an empty path is
    // shown as not kept.
    const auto shown = [](const std::filesystem::path& file) {
        return file.empty() ? "（不保存）"_gbk : utf8ToGbk(file.string());
    };
    // The run journal's path is derived from the history path, so it is worked out only when there
    // is a history.
    messages.show(concatText("批量评价助手 "_gbk, BULKRATE_VERSION,
                             "\r\n一次为所有待评价交易留下好评，卖家买家都适用。\r\n\r\n设置："_gbk,
                             shown(files.settings), "\r\n评价记录："_gbk, shown(files.history),
                             "\r\n运行记录："_gbk,
                             files.history.empty() ? "（不保存）"_gbk : shown(runJournalFileFor(files.history)),
                             "\r\n最后读取的评价列表页面："_gbk, shown(files.pageDump),
                             "\r\n（文件名 infomation.txt 沿用旧版的拼写：按这个名字找它的程序照样找得到）"_gbk,
                             "\r\n浏览器数据（登录、缓存）："_gbk, shown(files.browserData),
                             "\r\n\r\n命令行选项：bulkrate --help"_gbk));
}

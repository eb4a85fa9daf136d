/*
 * Fills the inherited list editor with the stored skip list, one number a line, and writes the
 * edited text back only when no typed line was refused.
 */
#include "skip_list_dialog.h"

#include "platform/profile_store.h"
#include "rating/skip_list.h"

SkipListDialog::SkipListDialog(std::filesystem::path settingsFile, QWidget* parent)
    : ListEditDialog(std::move(settingsFile), "不评价名单",
                     "每行一个对方QQ号码。与名单中的QQ号码的交易不会评价，日志中写“跳过：对方QQ在不评价名单中”；"
                     "从下一次开始评价起生效。",
                     360, parent)
{
    QString shown;
    for (const Text& number : readSkipList(ProfileStore(this->settingsFile())))
        shown += QString::fromStdString(number) + "\n";
    showItems(shown);
}

ListEditDialog::Stored SkipListDialog::store(const std::string& typedUtf8)
{
    const SkipListLines read = skipListFromUtf8(typedUtf8);
    if (!read.refused.empty())
        return {read.refused, false};
    // With the first field empty, false here means that the write failed.
    return {{}, static_cast<bool>(writeSkipList(ProfileStore(settingsFile()), read.numbers))};
}

/*
 * Lets the stored rating texts be edited as lines: the constructor turns them from GBK into UTF-8,
 * one a line, and store parses the edited lines and writes the list back to the same settings
 * file.
 */
#include "rating_texts_dialog.h"

#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "rating/rating_texts.h"

RatingTextsDialog::RatingTextsDialog(std::filesystem::path settingsFile, QWidget* parent)
    : ListEditDialog(std::move(settingsFile), "评价内容库",
                     "每行一条评价内容，每条不超过222字节（一个汉字算2字节）；"
                     "有内容时每笔评价依次使用下一条，没有内容时使用评价内容框。",
                     520, parent)
{
    QString shown;
    for (const Text& text : readRatingTexts(ProfileStore(this->settingsFile())))
        shown += QString::fromStdString(gbkToUtf8(text)) + "\n";
    showItems(shown);
}

ListEditDialog::Stored RatingTextsDialog::store(const std::string& typedUtf8)
{
    const RatingTextLines read = ratingTextsFromUtf8(typedUtf8);
    // All or nothing: if the parser refuses anything, its message is returned and the stored list
    // stays as it was.
    if (!read.refused.empty())
        return {read.refused, false};
    return {{}, static_cast<bool>(writeRatingTexts(ProfileStore(settingsFile()), read.texts))};
}

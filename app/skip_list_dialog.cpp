/*
 * Edits the list of QQ numbers that are never rated, one a line, and stores it as a whole. The
 * constructor loads the list from the settings file into the box; OK leads to tryAccept, which
 * parses, writes and then closes, and a failure at either of the first two steps leaves the dialog
 * open with the reason in the red label. Cancel closes it without writing.
 */
#include "skip_list_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/encoding.h"
#include "rating/skip_list.h"

SkipListDialog::SkipListDialog(std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), lines_(new QPlainTextEdit(this)),
      problems_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("不评价名单"));
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QString::fromUtf8("每行一个对方QQ号码。与名单中的QQ号码的交易不会评价，日志中写“跳过：对方QQ在不评价名单中”；"
                                               "从下一次开始评价起生效。"),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addWidget(lines_);
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problems_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SkipListDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, 360);

    QString shown;
    // Digits have the same bytes in GBK and UTF-8, so the numbers need no conversion here, unlike
    // the refusals in tryAccept.
    for (const Text& number : readSkipList(ProfileStore(settingsFile_)))
        shown += QString::fromStdString(number) + "\n";
    lines_->setPlainText(shown);
}

void SkipListDialog::tryAccept()
{
    const SkipListLines read = skipListFromUtf8(lines_->toPlainText().toStdString());
    // Nothing is written while any line is refused, so the stored list stays as it was.
    if (!read.refused.empty()) {
        QString told = QString::fromUtf8("以下各行没有保存：");
        for (const Text& refusal : read.refused)
            told += "\n" + QString::fromStdString(gbkToUtf8(refusal));
        problems_->setText(told);
        return;
    }
    if (!writeSkipList(ProfileStore(settingsFile_), read.numbers)) {
        problems_->setText(QString::fromUtf8("不评价名单无法写入：") + QString::fromStdString(settingsFile_.string()));
        return;
    }
    // An earlier complaint must not still be showing if the same dialog is opened again.
    problems_->clear();
    accept();
}

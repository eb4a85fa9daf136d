/*
 * Edits the stored rating texts as plain text, one a line, and writes them back only when no line
 * is refused. The constructor fills the box from the settings file; OK leads to tryAccept, which
 * closes the dialog only after a successful write, while Cancel closes it without writing. The
 * stored texts are GBK and the widgets hold Unicode, so texts and refusals are converted before
 * they are shown.
 */
#include "rating_texts_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/encoding.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"

RatingTextsDialog::RatingTextsDialog(std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), lines_(new QPlainTextEdit(this)),
      problems_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("评价内容库"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("每行一条评价内容，每条不超过222字节（一个汉字算2字节）；"
                                                   "有内容时每笔评价依次使用下一条，没有内容时使用评价内容框。"),
                                 this));
    layout->addWidget(lines_);
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problems_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RatingTextsDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 360);

    QString shown;
    // Each text ends in a newline, so texts A and B fill two lines and an empty list leaves the
    // box empty.
    for (const Text& text : readRatingTexts(ProfileStore(settingsFile_)))
        shown += QString::fromStdString(gbkToUtf8(text)) + "\n";
    lines_->setPlainText(shown);
}

void RatingTextsDialog::tryAccept()
{
    const RatingTextLines read = ratingTextsFromUtf8(lines_->toPlainText().toStdString());
    // One refused line holds back the good ones too; the box keeps what was typed, so it can be
    // corrected and OK pressed again.
    if (!read.refused.empty()) {
        QString told = QString::fromUtf8("没有保存任何内容，请先改正以下各行：");
        for (const Text& refusal : read.refused)
            told += "\n" + QString::fromStdString(gbkToUtf8(refusal));
        problems_->setText(told);
        return;
    }
    if (!writeRatingTexts(ProfileStore(settingsFile_), read.texts)) {
        problems_->setText(QString::fromUtf8("评价内容库无法写入：") + QString::fromStdString(settingsFile_.string()));
        return;
    }
    problems_->clear();
    accept();
}

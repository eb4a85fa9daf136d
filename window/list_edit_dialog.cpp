#include "list_edit_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/encoding.h"
#include "platform_qt/closing_keys.h"
#include "platform_qt/screen_fit.h"
#include "platform_qt/shown_message.h"

ListEditDialog::ListEditDialog(std::filesystem::path settingsFile, const char* titleUtf8, const char* aboutUtf8,
                               int width, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), title_(QString::fromUtf8(titleUtf8)),
      lines_(new QPlainTextEdit(this)), problems_(new QLabel(this))
{
    setWindowTitle(title_);
    closeWithEscapeOrCtrlW(*this);
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QString::fromUtf8(aboutUtf8), this);
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addWidget(lines_);
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problems_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ListEditDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // What was refused is out of date once the lines are edited.
    connect(lines_, &QPlainTextEdit::textChanged, problems_, &QLabel::clear);
    openWithinScreen(*this, QSize(width, 360));
}

void ListEditDialog::showItems(const QString& items) { lines_->setPlainText(items); }

void ListEditDialog::tryAccept()
{
    const Stored stored = store(lines_->toPlainText().toStdString());
    if (!stored.refused.empty()) {
        QString told = QString::fromUtf8("没有保存任何内容，请先改正以下各行：");
        for (const Text& refusal : stored.refused)
            told += "\n" + shownMessage(refusal);
        problems_->setText(told);
        return;
    }
    if (!stored.written) {
        problems_->setText(title_ + QString::fromUtf8("无法写入：") + QString::fromStdString(settingsFile_.string()));
        return;
    }
    problems_->clear();
    accept();
}

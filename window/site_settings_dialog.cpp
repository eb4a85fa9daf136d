/*
 * Lets the user edit the three site addresses and saves them to the settings file. One table
 * drives the rows of the form, the checks and the writes, and each key doubles as the object name
 * by which a box is found again. tryAccept checks all three values before it changes anything, so
 * sites() keeps the addresses the dialog was opened with until every one passes.
 */
#include "site_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "marketplace/site_settings.h"
#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "platform_qt/closing_keys.h"

namespace {

QString fromGbk(const Text& text) { return QString::fromStdString(gbkToUtf8(text)); }

// The member pointer lets one table row both read the shown configuration and fill the chosen one.
struct BaseField {
    const char* key;
    const char* caption;
    Text SiteConfig::*field;
};

// The order must match the boxes array in the constructor, which is paired with this table by
// index; a new row needs a box there as well.
constexpr BaseField kFields[] = {
    {kAccountBaseKey, "账户站点（登录、评价）", &SiteConfig::accountBase},
    {kShopBaseKey, "店铺站点", &SiteConfig::shopBase},
    {kChatBaseKey, "聊天链接站点", &SiteConfig::chatBase},
};

} // namespace

SiteSettingsDialog::SiteSettingsDialog(const SiteConfig& shown, std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), accountBox_(new QLineEdit(this)),
      shopBox_(new QLineEdit(this)), chatBox_(new QLineEdit(this)), problems_(new QLabel(this)), sites_(shown)
{
    setWindowTitle(QString::fromUtf8("站点设置"));
    closeWithEscapeOrCtrlW(*this);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8("市场的三个站点地址，每个写成 http://主机名 或 https://主机名:端口，"
                                               "末尾的“/”会去掉。确定后保存到设置文件的 [站点] 一节，立即使用，"
                                               "不必重新启动。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    QLineEdit* boxes[] = {accountBox_, shopBox_, chatBox_};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        // baseBox finds the box by this name; without it tryAccept would get a null pointer.
        boxes[i]->setObjectName(QString::fromLatin1(kFields[i].key));
        boxes[i]->setText(fromGbk(shown.*kFields[i].field));
        boxes[i]->setMinimumWidth(320);
        form->addRow(QString::fromUtf8(kFields[i].caption) + QStringLiteral(" ") + QString::fromLatin1(kFields[i].key),
                     boxes[i]);
    }
    layout->addLayout(form);
    // The parameter was moved from in the initializer list, so only the member still holds the
    // path.
    auto* where = new QLabel(QString::fromUtf8("设置文件：") + QString::fromStdString(settingsFile_.string()), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problems_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Goes to tryAccept rather than to accept, so that a fault can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &SiteSettingsDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Null for a key that no box is named after.
QLineEdit* SiteSettingsDialog::baseBox(const char* key) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(key));
}

void SiteSettingsDialog::tryAccept()
{
    SiteConfig chosen;
    QStringList faults;
    for (const BaseField& base : kFields) {
        // A "/" at the end, as an address copied from a browser has, is
        // no part of the base: it is dropped, not refused.
        QString typed = baseBox(base.key)->text().trimmed();
        while (typed.endsWith(QLatin1Char('/')) && !typed.endsWith(QStringLiteral("://")))
            typed.chop(1);
        const Text value = utf8ToGbk(typed.toStdString());
        // Faults are collected rather than ending the loop, so the user sees all of them at once.
        if (const auto fault = siteBaseFault(value))
            faults << QString::fromUtf8(base.caption) + QStringLiteral(" ") + QString::fromLatin1(base.key) +
                          QString::fromUtf8("：") + fromGbk(siteBaseFaultText(*fault));
        chosen.*base.field = value;
    }
    if (!faults.isEmpty()) {
        problems_->setText(QString::fromUtf8("没有保存：\n") + faults.join('\n'));
        return;
    }
    sites_ = chosen;
    const ProfileStore store(settingsFile_);
    saved_ = true;
    // The write stands left of the &&, so it runs for every key. If the first fails and the others
    // succeed, all three have been tried and saved_ is false; with saved_ on the left, the first
    // failure would skip the rest.
    for (const BaseField& base : kFields)
        saved_ = static_cast<bool>(store.write(siteSection(), base.key, chosen.*base.field)) && saved_;
    problems_->clear();
    accept();
}

/*
 * Shows one reading of a page's HTML in a read-only box under a heading with its size and address.
 * The constructor does all the work from the texts it is given, so a later change of the page does
 * not show here.
 */
#include "page_html_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform_qt/unicode_text.h"
#include "platform_qt/closing_keys.h"

// The address goes into the heading after the byte count, so that an escape such as %20 in it is
// not taken for a place to fill.
PageHtmlDialog::PageHtmlDialog(const Text& html, const Text& address, QWidget* parent)
    : QDialog(parent), heading_(new QLabel(this)), html_(new QPlainTextEdit(this))
{
    setWindowTitle(QString::fromUtf8("网页的HTML"));
    closeWithEscapeOrCtrlW(*this);
    // The byte count is GBK's, as the readers count it.
    heading_->setText(QString::fromUtf8("网页框中页面的HTML，按评价列表读取时的写法（%1字节）：\n%2")
                          .arg(static_cast<qulonglong>(html.size()))
                          .arg(toQString(address)));
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    html_->setReadOnly(true);
    html_->setLineWrapMode(QPlainTextEdit::NoWrap);
    html_->setPlainText(toQString(html));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(html_, 1);
    layout->addWidget(buttons);
    resize(640, 420);
}

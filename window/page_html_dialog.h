#pragma once
// What "评价html" read: the visible page's HTML as the list readers see it
// (written in the legacy engine's style), to look at or copy. A person
// checking why a list was not read compares it with what the readers look
// for.

#include <QDialog>

#include "text/text.h"

class QPlainTextEdit;
class QLabel;

class PageHtmlDialog final : public QDialog {
    Q_OBJECT
public:
    // `html` as read (GBK), from the page at `address`.
    PageHtmlDialog(const Text& html, const Text& address, QWidget* parent);

    QPlainTextEdit* htmlBox() const { return html_; }
    QLabel* heading() const { return heading_; }

private:
    QLabel* heading_;
    QPlainTextEdit* html_;
};

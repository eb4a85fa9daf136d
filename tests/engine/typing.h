#pragma once
// Typing as a keyboard (or an input method) sends it: one key event per
// character, Chinese included, and Return for a line break.

#include <QString>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c == '\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

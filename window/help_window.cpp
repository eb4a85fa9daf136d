/*
 * Sets up a text browser as a window of its own, even with a parent, and fills it from the
 * program's built-in resources.
 */
#include "help_window.h"

#include <QFile>

#include "platform_qt/screen_fit.h"
#include "platform_qt/closing_keys.h"

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QString::fromUtf8("使用说明 - 批量评价助手"));
    closeWithEscapeOrCtrlW(*this);
    setOpenExternalLinks(false);
    QFile help(QStringLiteral(":/bulkrate/help.html"));
    // If the page cannot be opened, the window still appears, empty.
    if (help.open(QIODevice::ReadOnly))
        setHtml(QString::fromUtf8(help.readAll()));
    openWithinScreen(*this, QSize(640, 600));
}

/*
 * Opens the program's secondary windows over a parent and hands them the files they work on. The
 * dialogs are heap objects that delete themselves on close, so callers need not free them, while
 * the help window is looked up among the parent's children before a new one is made. Only
 * askToStopAndQuit waits for its answer.
 */
#include "window_dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/controls.h"
#include "platform_qt/browser_control.h"
#include "text/text_helpers.h"
#include "window/help_window.h"
#include "window/manual_tools.h"
#include "window/page_html_dialog.h"
#include "window/rating_texts_dialog.h"
#include "window/schedule_dialog.h"
#include "window/skip_list_dialog.h"

void openRatingTextsDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                           const std::function<void()>& onSaved)
{
    auto* dialog = new RatingTextsDialog(settingsFile, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The parent is the connection's context, so onSaved is not called once the parent is gone. A
    // cancelled dialog does not call it either.
    QObject::connect(dialog, &QDialog::accepted, parent, onSaved);
    dialog->open();
}

void openSkipListDialog(QWidget* parent, const std::filesystem::path& settingsFile)
{
    auto* dialog = new SkipListDialog(settingsFile, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void openScheduleDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                        const std::optional<std::filesystem::path>& historyFile,
                        const std::filesystem::path& browserData, bool buyer, const ScheduleUnitNames& units)
{
    // Paths are made absolute so that they do not depend on a later working directory: "a.txt"
    // opened from /home/u becomes /home/u/a.txt.
    ScheduleDialogFiles files{std::filesystem::absolute(settingsFile), std::nullopt, userUnitFolder(),
                              QCoreApplication::applicationFilePath().toStdString(), std::nullopt};
    if (historyFile)
        files.historyFile = std::filesystem::absolute(*historyFile);
    // An empty path means no browser folder to pass on, and the field stays nullopt.
    if (!browserData.empty())
        files.browserData = std::filesystem::absolute(browserData);
    files.units = units;
    auto* dialog = new ScheduleDialog(std::move(files), buyer, userSystemctl(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

HelpWindow* openHelpWindow(QWidget* parent)
{
    auto* help = parent->findChild<HelpWindow*>();
    if (help == nullptr)
        help = new HelpWindow(parent);
    showInFrontOf(help);
    return help;
}

void showInFrontOf(QWidget* window)
{
    // show() changes nothing for a window already visible, perhaps behind others, so it is also
    // raised and activated.
    window->show();
    window->raise();
    window->activateWindow();
}

bool askToStopAndQuit(QWidget* window)
{
    QMessageBox ask(QMessageBox::Question, window->windowTitle(),
                    QString::fromUtf8("正在评价，确定要停止并退出吗？\n"
                                      "已经提交、还不知道结果的评价，在评价记录中记为“结果未知”。"),
                    QMessageBox::Yes | QMessageBox::No, window);
    ask.button(QMessageBox::Yes)->setText(QString::fromUtf8("停止并退出"));
    ask.button(QMessageBox::No)->setText(QString::fromUtf8("继续评价"));
    // Enter keeps the run going, and so does Escape, which Qt maps to the No button here.
    ask.setDefaultButton(QMessageBox::No);
    // The run goes on while it asks: its title follows the window's.
    QObject::connect(window, &QWidget::windowTitleChanged, &ask, &QWidget::setWindowTitle);
    // exec() handles events while it waits, so the run may have moved on or ended by the time the
    // answer is returned.
    return ask.exec() == QMessageBox::Yes;
}

PageHtmlDialog* openPageHtmlDialog(QWidget* parent, BrowserControl& browser, MessageBox& messages,
                                   PageHtmlDialog* shownBefore)
{
    // A failed read returns before the earlier dialog is deleted, so that one stays open.
    // shownBefore must be null or still alive: these dialogs delete themselves on close.
    const std::optional<Text> html = onReadPageHtmlClicked(browser);
    if (!html) {
        messages.show(gbk("评价html：没有读到网页的HTML。网页框中还没有页面，或页面太大、没有在限定时间内给出。"));
        return nullptr;
    }
    // One at a time, showing the latest read; not modal, so the page can
    // be worked on beside it.
    delete shownBefore;
    auto* dialog = new PageHtmlDialog(*html, browser.pageAddress(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

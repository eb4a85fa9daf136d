#include "run_window_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>

#include "platform_qt/browser_control.h"
#include "rating/activity_log.h"
#include "window/main_window_layout.h"
#include "window/run_tray_icon.h"
#include "window/window_title.h"

RunWindowView::RunWindowView(QWidget& window, const MainWindowControls& controls, RunControls runControls,
                             RunTrayIcon& tray, const SiteConfig& sites, const Clock& clock)
    : window_(window), controls_(controls), runControls_(runControls), face_(runControls), tray_(tray),
      sites_(sites), clock_(clock), notifier_(programNotifier())
{
}

std::optional<std::filesystem::path> RunWindowView::historyFile() const
{
    if (!history_)
        return std::nullopt;
    return history_->file();
}

std::optional<std::filesystem::path> RunWindowView::runJournalFile() const
{
    if (!journal_)
        return std::nullopt;
    return journal_->file();
}

// Has no effect while no journal is kept.
void RunWindowView::nextRunStartedBy(RunStartedBy startedBy)
{
    if (journal_)
        journal_->startNextAs(startedBy);
}

void RunWindowView::showPassProgress(int done, int total)
{
    window_.setWindowTitle(passProgressTitle(done, total));
    tray_.showPassProgress(done, total);
}

void RunWindowView::showProgress(std::size_t done, std::size_t total)
{
    showPassProgress(static_cast<int>(done), static_cast<int>(total));
}

void RunWindowView::runBegan(const RunInputs& inputs)
{
    face_.runBegan(inputs);
    if (journal_)
        journal_->began(inputs, clock_.now());
    showRunInputsInUse(true);
    tray_.showRunning(true);
}

void RunWindowView::runEnded(const RunEndReport& end)
{
    face_.runEnded(end);
    if (journal_)
        if (const Text trouble = journal_->ended(end, clock_.now()); !trouble.empty())
            runControls_.logBox.appendText(trouble);
    showRunInputsInUse(false);
    tray_.showRunning(false);
    showPassProgress(0, 0);
    // A rating list the user had open is out of date once the run has
    // rated its deals.
    BrowserControl& visible = *controls_.browserNumbered(kShownBrowser);
    const QUrl shown = visible.shownAddress();
    if (shown.path() == QStringLiteral("/cgi-bin/rating") &&
        shown.toString().startsWith(QString::fromStdString(sites_.accountBase) + "/"))
        visible.reload();
    // A user who watches the window sees the end in the status line.
    if (!window_.isActiveWindow())
        notifyRunEnded(notifier_, end.how, end.status, end.summary, end.totals);
    emit runFinished(end.how);
}

void RunWindowView::ratingRecorded(const RatingEvent& event)
{
    if (!history_)
        return;
    const Text trouble = history_->record(event, nowText(clock_));
    // Emitted whether or not the record met trouble; the trouble goes to the log.
    emit historyGrew();
    if (!trouble.empty())
        runControls_.logBox.appendText(trouble);
}

// Sets only the look and the tooltips; the locking itself is not done here.
void RunWindowView::showRunInputsInUse(bool running)
{
    // Read-only boxes look it: the window's colour instead of the page white.
    for (QWidget* box : {static_cast<QWidget*>(controls_.ratingTextBox), static_cast<QWidget*>(controls_.qqBox)}) {
        QPalette look = box->palette();
        // Only the Base colour is replaced. After the run it comes from the application's palette
        // for that kind of widget, so no earlier colour has to be remembered.
        look.setColor(QPalette::Base, running ? window_.palette().color(QPalette::Window)
                                              : QApplication::palette(box).color(QPalette::Base));
        box->setPalette(look);
    }
    if (running && showRatingTextsInUse)
        showRatingTextsInUse();
    // The empty text after a run removes the tooltips.
    const QString inUse = running ? QString::fromUtf8("评价进行中：本次评价使用开始时的内容，停止后才能修改") : QString();
    controls_.ratingTextBox->setToolTip(inUse);
    controls_.qqBox->setToolTip(inUse);
    controls_.buyerBox->setToolTip(inUse);
}

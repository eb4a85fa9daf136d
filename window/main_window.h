#pragma once
// The one window: the working controls, the visible browser, the
// promotional area, and beyond the right edge the hidden browsers, the timer
// and the tool controls. Every widget's object name is its control name.

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>
#include <memory>
#include <optional>

#include "history_view/all_accounts_history.h"
#include "platform/accounts.h"
#include "platform/clock.h"
#include "platform_qt/widget_controls.h"
#include "rating/rating_run.h"
#include "marketplace/site_config.h"
#include "window/deal_list_tools.h"
#include "window/interval_box.h"
#include "window/main_window_layout.h"
#include "window/page_html_dialog.h"
#include "window/run_tray_icon.h"
#include "window/run_window_view.h"
#include "window/settings_handlers.h"
#include "window/tool_panel.h"

class BrowserControl;
class HistoryWindow;
class DemoMarketplace;
class QTimer;
class RatingTextsNotice;
class SiteUnreachablePage;
class ToolPanel;

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    MainWindow(SiteConfig sites, std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's created handler has run: its boxes hold the stored inputs.
    bool isCreated() const { return created_; }
    // The visible browser's first page (the marketplace's start page, which
    // brings the login the profile holds) has loaded or failed.
    bool startPageSettled() const { return startPageSettled_; }

    // Every control, by its control name.
    const MainWindowControls& controls() const { return controls_; }
    // 网页浏览框`number`, or nullptr outside 1..12.
    BrowserControl* browser(int number) const;

    RatingRun& ratingRun() { return *run_; }
    SettingsControls& settings() { return *settings_; }
    TextEditBox& logBox() { return logBox_; }
    LabelControl& statusLabel() { return statusLabel_; }
    MessageBoxControl& messages() { return messages_; }
    const SiteConfig& sites() const { return sites_; }

    // Every rating sent, and its outcome, is appended to this file.
    void keepRatingHistory(std::filesystem::path file)
    {
        ratingRun().historyFile = file;
        runView_->keepRatingHistory(std::move(file));
    }
    // What a run takes beside the boxes, as the settings hold it now: the
    // texts in turn and the counterparts never rated.
    void addStoredInputs(RunInputs& inputs) const;
    // Runs take these texts in turn instead of the list sys.ini holds.
    void useRatingTexts(std::vector<Text> texts);
    // Runs skip these counterparts instead of the list sys.ini holds.
    void useSkippedCounterparts(std::set<Text> numbers);
    // Shows the history's window (made at the first call), in front.
    void openRatingHistory();
    HistoryWindow* historyWindow() const;
    // Opens the dialog of the daily unattended run.
    void openSchedule();
    // Shows the panel of manual tools (made at the first call), in front.
    void openToolPanel();
    // Brings the window up in front, from the tray or a minimised state.
    void showInFront();
    // The about box: the version and where the files are (F1).
    void showAbout();
    // "评价html": the visible page's HTML in a window of its own, or why
    // there is none.
    void showPageHtml();
    PageHtmlDialog* pageHtmlDialog() const { return pageHtmlDialog_; }
    // Where the browser keeps its data, for the about box.
    void setBrowserDataFolder(std::filesystem::path folder) { browserDataFolder_ = std::move(folder); }
    // The account the window runs on (--account; kDefaultAccountName for
    // the default one) and where the others are: the "账号" menu, the titles
    // and the schedule's units follow it.
    void useAccounts(std::string current, std::filesystem::path dataFolder, AccountFiles defaultFiles);

    // Opens the dialog of the marketplace's site addresses (not during a run).
    void openSiteSettings();
    // Starts the built-in demo marketplace and points the window at it for
    // this session (not during a run).
    void tryDemoMarketplace();
    // The window's own page over the visible browser for a marketplace page
    // that cannot be reached.
    SiteUnreachablePage& siteUnreachablePage() const { return *unreachablePage_; }
    // Closes without asking, a run stopped first: the program is told to quit.
    void closeWithoutAsking();

    RunTrayIcon& trayIcon() { return *tray_; }

    // What the run says, shown on the window.
    RunWindowView& runView() { return *runView_; }
    void showPassProgress(int done, int total) { runView_->showPassProgress(done, total); }

signals:
    // The window has been created and its created handler has run.
    void created();
    // A run ended, after the window has shown it.
    void runFinished(RunEnd how);
    // See startPageSettled().
    void startPageDone();
    // The user chose another account in the "账号" menu: its window is to
    // take this one's place.
    void accountSwitchRequested(const QString& account);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onWindowCreated();
    void bindEvents();
    // The run and the links go to `sites`, and the visible browser to its
    // start page.
    void useSites(SiteConfig sites);
    // A marketplace page that cannot be reached shows the window's own page.
    void followVisibleBrowser();
    void showRatingTextsInUse();
    // Every account's history, this window's own as it keeps it.
    std::vector<AccountHistory> accountHistories(const std::filesystem::path& ownHistory) const;
    bool refusedDuringARun(const char* what);

    SiteConfig sites_;
    std::filesystem::path settingsFile_;
    bool createdOnce_ = false;
    bool created_ = false;
    bool startPageSettled_ = false;
    // Laid out first, so the adapters below have their widgets.
    const MainWindowControls controls_;

    LineEditBox qqBox_;
    TextEditBox ratingTextBox_;
    LineEditBox intervalBox_;
    TextEditBox logBox_;
    LabelControl statusLabel_;
    CheckBoxControl buyerBox_;
    ButtonControl startButton_;
    ButtonControl stopButton_;
    TimerControl timer_;
    MessageBoxControl messages_;
    SystemClock clock_;
    std::unique_ptr<SettingsControls> settings_;
    // What the run reads for its interval: the box's accepted value.
    std::unique_ptr<AcceptedInterval> runInterval_;
    std::unique_ptr<RunWindowView> runView_;
    // The texts a run takes in turn, as they stand when Start is pressed.
    std::function<std::vector<Text>()> ratingTexts_;
    // The counterparts a run skips, as they stand when Start is pressed.
    std::function<std::set<Text>()> skippedCounterparts_;
    std::unique_ptr<RatingRun> run_;
    ListBoxControl dealListBox_;
    QtEventPump events_;
    DealListSummary dealListSummary_;
    std::unique_ptr<DealListControls> dealList_;
    QPointer<ToolPanel> toolPanel_;
    QPointer<HistoryWindow> historyWindow_;
    QPointer<PageHtmlDialog> pageHtmlDialog_;
    std::unique_ptr<RunTrayIcon> tray_;
    // Started from the window's own page, for this session.
    std::unique_ptr<DemoMarketplace> demo_;
    SiteUnreachablePage* unreachablePage_ = nullptr;
    RatingTextsNotice* textsNotice_ = nullptr;
    bool closingWithoutAsking_ = false;
    std::filesystem::path browserDataFolder_;
    std::string account_;
    // Where the accounts are, once useAccounts() has said.
    std::optional<std::pair<std::filesystem::path, AccountFiles>> accounts_;
};

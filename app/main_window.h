#pragma once
// The one window: the working controls, the visible browser, the
// promotional area, and beyond the right edge the hidden browsers, the timer
// and the tool controls. Every widget's object name is its control name.

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/main_window_layout.h"
#include "app/run_tray_icon.h"
#include "platform_qt/desktop_notifications.h"
#include "app/settings_handlers.h"
#include "platform/clock.h"
#include "platform_qt/widget_controls.h"
#include "app/deal_list_tools.h"
#include "rating/rating_history.h"
#include "rating/run_controller.h"
#include "rating/site_config.h"

class BrowserControl;
class QTimer;
class ToolPanel;

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    MainWindow(SiteConfig sites, std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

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
    void keepRatingHistory(std::filesystem::path file);
    // Opens the history with the desktop's program for CSV files.
    void openRatingHistory();
    // Shows the panel of manual tools (made at the first call), in front.
    void openToolPanel();
    // Brings the window up in front, from the tray or a minimised state.
    void showInFront();
    // The about box: the version and where the files are (F1).
    void showAbout();
    // Where the browser keeps its data, for the about box.
    void setBrowserDataFolder(std::filesystem::path folder) { browserDataFolder_ = std::move(folder); }

    RunTrayIcon& trayIcon() { return *tray_; }
    // The run's end is told through `notifier` instead of the session bus.
    void useNotifier(DesktopNotifier notifier) { notifier_ = std::move(notifier); }

public slots:
    // A pass has rated `done` of its `total` rows: the title says so; total
    // 0 gives the window its own title back.
    void showPassProgress(int done, int total);

signals:
    // The window has been created and its created handler has run.
    void created();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onWindowCreated();
    void bindEvents();
    // While a run is on, what feeds it cannot change, and says why.
    void showRunInputsInUse(bool running);
    void onRunEnded(RunEnd how);

    BrowserControl& browserNamed(const Text& name) const;

    SiteConfig sites_;
    std::filesystem::path settingsFile_;
    bool createdOnce_ = false;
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
    std::unique_ptr<RatingRun> run_;
    ListBoxControl dealListBox_;
    QtEventPump events_;
    std::unique_ptr<DealListControls> dealList_;
    QPointer<ToolPanel> toolPanel_;
    std::optional<RatingHistory> history_;
    bool historyFailureTold_ = false;
    bool historySyncFailureTold_ = false;
    std::unique_ptr<RunTrayIcon> tray_;
    DesktopNotifier notifier_;
    std::filesystem::path browserDataFolder_;
};

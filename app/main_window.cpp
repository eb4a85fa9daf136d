#include "main_window.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWebEngineLoadingInfo>
#include <QUrl>
#include <stdexcept>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>

#include "app/handler_gate.h"
#include "app/history_window.h"
#include "app/main_window_layout.h"
#include "app/manual_tools.h"
#include "app/run_end_notification.h"
#include "app/window_title.h"
#include "app/rating_text_counter.h"
#include "app/rating_texts_dialog.h"
#include "app/skip_list_dialog.h"
#include "app/schedule_dialog.h"
#include "app/rating_texts_notice.h"
#include "app/site_settings.h"
#include "app/site_settings_dialog.h"
#include "app/site_unreachable_page.h"
#include "demo/demo_marketplace.h"
#include "app/tool_panel.h"
#include "app/window_handlers.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/desktop_shell_opener.h"
#include "platform_qt/elided_label.h"
#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "rating/rating_texts.h"
#include "rating/skip_list.h"
#include "text/text_helpers.h"
#include "platform_qt/window_font.h"
#include "text/text_services.h"

MainWindow::MainWindow(SiteConfig sites, std::filesystem::path settingsFile, QWidget* parent)
    : QWidget(parent),
      sites_(std::move(sites)),
      settingsFile_(std::move(settingsFile)),
      controls_(buildMainWindowControls(this, sites_)),
      qqBox_(controls_.qqBox),
      ratingTextBox_(controls_.ratingTextBox),
      intervalBox_(controls_.intervalBox),
      logBox_(controls_.logBox),
      statusLabel_(controls_.statusLabel),
      buyerBox_(controls_.buyerBox),
      startButton_(controls_.startButton),
      stopButton_(controls_.stopButton),
      timer_(controls_.timer),
      messages_(this),
      dealListBox_(controls_.dealListBox),
      notifier_(programNotifier())
{
    setWindowTitle(ownWindowTitle());
    setWindowIcon(programIcon());
    // The application's font, not only the window's: a box with a style sheet
    // gives its children the application's font.
    QApplication::setFont(windowFont());
    setMinimumSize(kSmallestClientWidth, kSmallestClientHeight);
    placeOnScreen();

    settings_ = std::make_unique<SettingsControls>(
        SettingsControls{ratingTextBox_, intervalBox_, qqBox_, messages_, [this] { return settingsFile_; }});
    runInterval_ = std::make_unique<AcceptedInterval>(*settings_);
    runFace_ = std::make_unique<RunControlsView>(RunControls{startButton_, stopButton_, qqBox_, ratingTextBox_,
                                                             buyerBox_, *runInterval_, statusLabel_, logBox_,
                                                             messages_});
    run_ = std::make_unique<RatingRun>(
        *this,
        RunBrowsers{*browser(2), [this](const Text& name) -> Browser& { return browserNamed(name); }},
        timer_, clock_, sites_);
    ratingTexts_ = [this] { return readRatingTexts(ProfileStore(settingsFile_)); };
    skippedCounterparts_ = [this] { return asSkipSet(readSkipList(ProfileStore(settingsFile_))); };
    tray_ = std::make_unique<RunTrayIcon>(programIcon());
    connect(tray_.get(), &RunTrayIcon::openWindowRequested, this, &MainWindow::showInFront);
    connect(tray_.get(), &RunTrayIcon::openHistoryRequested, this, &MainWindow::openRatingHistory);
    connect(tray_.get(), &RunTrayIcon::scheduleRequested, this, &MainWindow::openSchedule);
    // Stop from the tray is Stop pressed in the window.
    connect(tray_.get(), &RunTrayIcon::stopRequested, controls_.stopButton, &QPushButton::click);
    connect(tray_.get(), &RunTrayIcon::quitRequested, this, &QWidget::close);
    connect(tray_.get(), &RunTrayIcon::aboutRequested, this, &MainWindow::showAbout);
    // The box takes a text whole; Start refuses one that cannot be sent.
    auto* byteCounter = new RatingTextCounter(controls_.ratingTextBox);
    dealList_ =
        std::make_unique<DealListControls>(DealListControls{*browser(1), dealListSummary_, dealListBox_, events_});
    textsNotice_ = new RatingTextsNotice(controls_.ratingTextBox, byteCounter);
    followVisibleBrowser();
    bindEvents();
}

void MainWindow::placeOnScreen()
{
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shownOn == nullptr) {
        resize(kClientWidth, kClientHeight);
        return;
    }
    // The frame is not there before the window is shown: an ordinary title
    // bar and border are allowed for.
    const QMargins frame(4, 30, 4, 4);
    const QRect available = shownOn->availableGeometry();
    resize(openingClientSize(available, frame));
    const int roomX = available.width() - width() - frame.left() - frame.right();
    const int roomY = available.height() - height() - frame.top() - frame.bottom();
    move(available.x() + std::clamp(roomX, 0, 50), available.y() + std::clamp(roomY, 0, 50));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLayoutToSize(controls_, size());
    if (unreachablePage_ != nullptr)
        unreachablePage_->setGeometry(controls_.visibleBrowser->geometry());
}

void MainWindow::useSites(SiteConfig sites)
{
    sites_ = std::move(sites);
    pointLinksAt(controls_, sites_);
    run_->useSites(sites_);
    browser(1)->navigate(accountStartAddress(sites_));
}

void MainWindow::followVisibleBrowser()
{
    unreachablePage_ = new SiteUnreachablePage(this);
    unreachablePage_->setGeometry(controls_.visibleBrowser->geometry());
    connect(browser(1)->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        constexpr int kReplacedByAnotherLoad = -3;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            unreachablePage_->hide();
        // A site that answered with an error status shows its own page.
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                 info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                 info.errorCode() != kReplacedByAnotherLoad)
            unreachablePage_->showFailure(info.url().toString(), info.errorCode(),
                                          QString::fromStdString(settingsFile_.string()));
    });
    connect(unreachablePage_, &SiteUnreachablePage::siteSettingsRequested, this, &MainWindow::openSiteSettings);
    connect(unreachablePage_, &SiteUnreachablePage::demoRequested, this, &MainWindow::tryDemoMarketplace);
    connect(unreachablePage_, &SiteUnreachablePage::retryRequested, this,
            [this] { browser(1)->navigate(accountStartAddress(sites_)); });
}

bool MainWindow::refusedDuringARun(const char* what)
{
    if (!run_->running())
        return false;
    messages_.show(concatText(gbk("评价进行中不能"), gbk(what), gbk("，请先停止评价。")));
    return true;
}

void MainWindow::openSiteSettings()
{
    if (refusedDuringARun("更改站点"))
        return;
    auto* dialog = new SiteSettingsDialog(storedSiteBases(ProfileStore(settingsFile_)), settingsFile_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (refusedDuringARun("更改站点"))
            return;
        demo_.reset(); // the session no longer uses it
        if (!dialog->saved())
            messages_.show(concatText(gbk("站点地址没有保存到设置文件，本次运行照常使用新的地址。设置文件："),
                                      utf8ToGbk(settingsFile_.string())));
        useSites(dialog->sites());
    });
    dialog->open();
}

void MainWindow::tryDemoMarketplace()
{
    if (refusedDuringARun("启动演示市场"))
        return;
    if (!demo_) {
        // At the address a start without set-up points to, when it is free.
        demo_ = std::make_unique<DemoMarketplace>();
        if (!demo_->start(kDemoMarketplacePort) && !demo_->start()) {
            demo_.reset();
            messages_.show(gbk("演示市场无法启动：127.0.0.1 上找不到空闲的端口。"));
            return;
        }
    }
    useSites(demo_->sites());
    logBox_.appendText(concatText(nowText(clock_), gbk(" 演示市场已启动（仅本次运行）："), sites_.accountBase,
                                  gbk("，演示账号QQ："), demo_->userUin(), "\r\n"));
}

void MainWindow::showRatingTextsInUse()
{
    textsNotice_->showCount(ratingTexts_().size());
}

void MainWindow::showRunInputsInUse(bool running)
{
    // Read-only boxes look it: the window's colour instead of the page white.
    for (QWidget* box : {static_cast<QWidget*>(controls_.ratingTextBox), static_cast<QWidget*>(controls_.qqBox)}) {
        QPalette look = box->palette();
        look.setColor(QPalette::Base, running ? palette().color(QPalette::Window)
                                              : QApplication::palette(box).color(QPalette::Base));
        box->setPalette(look);
    }
    if (running)
        showRatingTextsInUse();
    const QString inUse = running ? QString::fromUtf8("评价进行中：本次评价使用开始时的内容，停止后才能修改") : QString();
    controls_.ratingTextBox->setToolTip(inUse);
    controls_.qqBox->setToolTip(inUse);
    controls_.buyerBox->setToolTip(inUse);
}

void MainWindow::keepRatingHistory(std::filesystem::path file)
{
    ratingRun().historyFile = file;
    history_.emplace(std::move(file));
}

void MainWindow::useRatingTexts(std::vector<Text> texts)
{
    ratingTexts_ = [texts = std::move(texts)] { return texts; };
}

void MainWindow::useSkippedCounterparts(std::set<Text> numbers)
{
    skippedCounterparts_ = [numbers = std::move(numbers)] { return numbers; };
}

void MainWindow::showStatus(const Text& status) { runFace_->showStatus(status); }

void MainWindow::appendLog(const Text& line) { runFace_->appendLog(line); }

void MainWindow::showProgress(std::size_t done, std::size_t total)
{
    showPassProgress(static_cast<int>(done), static_cast<int>(total));
}

void MainWindow::runBegan(const RunInputs& inputs)
{
    runFace_->runBegan(inputs);
    showRunInputsInUse(true);
    tray_->showRunning(true);
}

void MainWindow::runEnded(const RunEndReport& end)
{
    runFace_->runEnded(end);
    showRunInputsInUse(false);
    tray_->showRunning(false);
    showPassProgress(0, 0);
    // A rating list the user had open is out of date once the run has
    // rated its deals.
    const QUrl shown = browser(1)->page()->url();
    if (shown.path() == QStringLiteral("/cgi-bin/rating") &&
        shown.toString().startsWith(QString::fromStdString(sites_.accountBase) + "/"))
        browser(1)->page()->triggerAction(QWebEnginePage::Reload);
    // A user who watches the window sees the end in the status line.
    if (!isActiveWindow())
        notifyRunEnded(notifier_, end.how, end.status, end.summary, end.totals);
    emit runFinished(end.how);
}

void MainWindow::ratingRecorded(const RatingEvent& event)
{
    if (!history_)
        return;
    const Text trouble = history_->record(event, nowText(clock_));
    if (historyWindow_)
        historyWindow_->refresh();
    if (!trouble.empty())
        logBox_.appendText(trouble);
}

void MainWindow::openRatingHistory()
{
    if (!history_) {
        messages_.show(gbk("本次没有保存评价记录。"));
        return;
    }
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(history_->file(), this);
        historyWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    historyWindow_->show();
    historyWindow_->raise();
    historyWindow_->activateWindow();
}

HistoryWindow* MainWindow::historyWindow() const { return historyWindow_.data(); }

void MainWindow::openSchedule()
{
    ScheduleDialogFiles files{settingsFile_, std::nullopt, userUnitFolder(),
                              QCoreApplication::applicationFilePath().toStdString()};
    if (history_)
        files.historyFile = std::filesystem::absolute(history_->file());
    files.settingsFile = std::filesystem::absolute(files.settingsFile);
    auto* dialog = new ScheduleDialog(std::move(files), buyerBox_.isChecked(), userSystemctl(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::openToolPanel()
{
    if (!toolPanel_) {
        toolPanel_ = new ToolPanel(this, controls_, dealListSummary_);
        // Over the window's middle, where the eye already is; later it
        // stays where the user put it.
        toolPanel_->adjustSize();
        toolPanel_->move(geometry().center() - toolPanel_->rect().center());
    }
    toolPanel_->show();
    toolPanel_->raise();
    toolPanel_->activateWindow();
}

void MainWindow::showAbout()
{
    onAboutRequested(messages_, ProgramFiles{settingsFile_, history_ ? history_->file() : std::filesystem::path{},
                                             run_->pageDumpFile, browserDataFolder_});
}

void MainWindow::showInFront()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::showPassProgress(int done, int total)
{
    setWindowTitle(passProgressTitle(done, total));
    tray_->showPassProgress(done, total);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (run_->running() && !closingWithoutAsking_) {
        QMessageBox ask(QMessageBox::Question, windowTitle(),
                        QString::fromUtf8("正在评价，确定要停止并退出吗？\n"
                                          "已经提交、还不知道结果的评价，在评价记录中记为“结果未知”。"),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.button(QMessageBox::Yes)->setText(QString::fromUtf8("停止并退出"));
        ask.button(QMessageBox::No)->setText(QString::fromUtf8("继续评价"));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // A pass in progress must not go on sending while the program quits.
    run_->stop(RunEnd::Interrupted);
    QWidget::closeEvent(event);
}

void MainWindow::closeWithoutAsking()
{
    closingWithoutAsking_ = true;
    close();
}

MainWindow::~MainWindow()
{
    // The panel shows the list box's own items: it goes before the list box.
    delete toolPanel_.data();
}

BrowserControl* MainWindow::browser(int number) const
{
    return controls_.browserNumbered(number);
}

BrowserControl& MainWindow::browserNamed(const Text& name) const
{
    // The run names its browsers by control name: 网页浏览框2 to 网页浏览框12.
    static const Text prefix = gbk("网页浏览框");
    const int number = name.rfind(prefix, 0) == 0 ? static_cast<int>(textToNumber(name.substr(prefix.size()))) : 0;
    BrowserControl* control = browser(number);
    if (control == nullptr)
        throw std::logic_error("no browser control named " + gbkToUtf8(name));
    return *control;
}

void MainWindow::bindEvents()
{
    controls_.qqBox->installEventFilter(this);
    controls_.titleLabel->installEventFilter(this);
    // Its right click is the about box, not the window's menu.
    controls_.titleLabel->setContextMenuPolicy(Qt::PreventContextMenu);
    // Each handler runs alone: one that comes while another waits for a
    // page runs once that one has returned (the timer's tick guards itself).
    const auto handle = [this](auto handler) { return [this, handler] { runAsHandler(this, handler); }; };
    // Checked when left and on Enter, never while it is being typed in.
    // Queued: a message box must not open inside the click that moved the
    // focus. Left for Start, the box is checked by Start itself, which then
    // starts only with a value that passed. A value that passed during a run
    // counts from its next list.
    connect(
        controls_.intervalBox, &QLineEdit::editingFinished, this, handle([this] {
            if (QApplication::focusWidget() != controls_.startButton && onIntervalBoxLeft(*settings_))
                onIntervalTypedDuringRun(*runInterval_, *run_);
        }),
        Qt::QueuedConnection);
    connect(controls_.saveRatingTextButton, &QPushButton::clicked, this,
            handle([this] { onSaveRatingTextClicked(*settings_); }));
    connect(controls_.buyerBox, &QCheckBox::clicked, this, handle([this] { onBuyerBoxClicked(buyerBox_, messages_); }));
    // Start takes the interval the box shows only once it has passed.
    connect(controls_.startButton, &QPushButton::clicked, this, handle([this] {
                if (!onIntervalBoxLeft(*settings_))
                    return;
                onStartClicked(*runFace_, *run_, [this](RunInputs& inputs) {
                    inputs.ratingTexts = ratingTexts_();
                    inputs.rating.skippedCounterparts = skippedCounterparts_();
                });
            }));
    // Stop disabled at a run's end hands the focus on to Start, not to the
    // interval box with its text selected.
    setTabOrder(controls_.stopButton, controls_.startButton);
    connect(controls_.stopButton, &QPushButton::clicked, this, handle([this] { run_->stop(RunEnd::Stopped); }));
    connect(controls_.timer, &QTimer::timeout, this, [this] { run_->onTimerTick(); });
    connect(controls_.listDealsButton, &QPushButton::clicked, this,
            handle([this] { onListDealsClicked(*dealList_, sites_); }));
    connect(controls_.dealListBox, &QListWidget::itemSelectionChanged, this,
            handle([this] { onDealSelected(*dealList_, sites_); }));
    connect(controls_.openRatingListButton, &QPushButton::clicked, this,
            handle([this] { onOpenRatingListClicked(*browser(1), sites_); }));
    connect(controls_.fillRatingButton, &QPushButton::clicked, this, handle([this] { onFillRatingClicked(*browser(1)); }));
    connect(controls_.tickPositiveButton, &QRadioButton::clicked, this,
            handle([this] { onTickPositiveClicked(*browser(1)); }));
    connect(controls_.submitRatingButton, &QPushButton::clicked, this,
            handle([this] {
                // A rating sent by hand goes to the history as a run's does.
                if (const std::optional<SubmittedRatingForm> sent = onSubmitRatingClicked(*browser(1)))
                    ratingRecorded(handSentRating(*sent, chosenDeal(*dealList_), buyerBox_.isChecked(), clock_.now()));
            }));
    connect(controls_.readPageHtmlButton, &QPushButton::clicked, this,
            handle([this] { onReadPageHtmlClicked(*browser(1)); }));

    // The history's own window: a desktop without a program for CSV files
    // still shows it, and its buttons hand it on.
    auto* openHistory = new QAction(QString::fromUtf8("打开评价记录"), this);
    openHistory->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    openHistory->setShortcutContext(Qt::WindowShortcut);
    connect(openHistory, &QAction::triggered, this, &MainWindow::openRatingHistory);
    addAction(openHistory);
    auto* openTools = new QAction(QString::fromUtf8("手动评价工具"), this);
    openTools->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    openTools->setShortcutContext(Qt::WindowShortcut);
    connect(openTools, &QAction::triggered, this, &MainWindow::openToolPanel);
    addAction(openTools);
    auto* editTexts = new QAction(QString::fromUtf8("评价内容库..."), this);
    // Opened without a loop of its own (no exec()): the run's ticks and the
    // other handlers go on as before while it is open. A run reads the list
    // at Start, so an edit counts from the next run.
    connect(editTexts, &QAction::triggered, this, [this] {
        auto* dialog = new RatingTextsDialog(settingsFile_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, &MainWindow::showRatingTextsInUse);
        dialog->open();
    });
    addAction(editTexts);
    auto* editSkipList = new QAction(QString::fromUtf8("不评价名单..."), this);
    // As the texts' list: no loop of its own, and counted from the next Start.
    connect(editSkipList, &QAction::triggered, this, [this] {
        auto* dialog = new SkipListDialog(settingsFile_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    addAction(editSkipList);
    auto* schedule = new QAction(QString::fromUtf8("定时评价..."), this);
    connect(schedule, &QAction::triggered, this, &MainWindow::openSchedule);
    addAction(schedule);
    auto* siteSettings = new QAction(QString::fromUtf8("站点设置..."), this);
    connect(siteSettings, &QAction::triggered, this, &MainWindow::openSiteSettings);
    addAction(siteSettings);
    auto* about = new QAction(QString::fromUtf8("关于"), this);
    about->setShortcut(QKeySequence::HelpContents);
    about->setShortcutContext(Qt::WindowShortcut);
    connect(about, &QAction::triggered, this, handle([this] { showAbout(); }));
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setToolTip(QString::fromUtf8("右键单击窗口（网页框以外）：打开评价记录（Ctrl+H）、手动评价工具（Ctrl+T）、评价内容库、不评价名单、定时评价、站点设置、关于（F1）"));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QString::fromUtf8("编辑框4") && event->type() == QEvent::FocusOut)
        onQqBoxLostFocus(*settings_);
    if (watched->objectName() == QString::fromUtf8("标签4") && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        showAbout();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (createdOnce_)
        return;
    createdOnce_ = true;
    // The created event comes once the window is up, as a message of its own.
    QTimer::singleShot(0, this, [this] {
        onWindowCreated();
        emit created();
    });
}

void MainWindow::onWindowCreated()
{
    if (QStyle* themed = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(themed);
    fitCaptions(this);
    browser(1)->navigate(accountStartAddress(sites_));
    loadSettings(*settings_);
    showRatingTextsInUse();
}

#include "main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>

#include "demo/demo_marketplace.h"
#include "history_view/history_window.h"
#include "platform/encoding.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/elided_label.h"
#include "platform_qt/window_font.h"
#include "rating/activity_log.h"
#include "rating/rating_texts.h"
#include "marketplace/site_settings.h"
#include "rating/skip_list.h"
#include "text/text_helpers.h"
#include "text/text_services.h"
#include "window/handler_gate.h"
#include "window/main_window_layout.h"
#include "window/main_window_menus.h"
#include "window/manual_tools.h"
#include "window/rating_text_counter.h"
#include "window/rating_texts_notice.h"
#include "window/site_settings_dialog.h"
#include "window/site_unreachable_page.h"
#include "window/tool_panel.h"
#include "window/window_title.h"
#include "window/window_dialogs.h"
#include "window/window_handlers.h"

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
      dealListBox_(controls_.dealListBox)
{
    setWindowTitle(ownWindowTitle());
    setWindowIcon(programIcon());
    // The application's font, not only the window's: a box with a style sheet
    // gives its children the application's font.
    QApplication::setFont(windowFont());
    setMinimumSize(kSmallestClientWidth, kSmallestClientHeight);
    placeOnScreen(*this);

    settings_ = std::make_unique<SettingsControls>(
        SettingsControls{ratingTextBox_, intervalBox_, qqBox_, messages_, [this] { return settingsFile_; }});
    runInterval_ = std::make_unique<AcceptedInterval>(*settings_);
    tray_ = std::make_unique<RunTrayIcon>(programIcon());
    runView_ = std::make_unique<RunWindowView>(*this, controls_,
                                               RunControls{startButton_, stopButton_, qqBox_, ratingTextBox_,
                                                           buyerBox_, *runInterval_, statusLabel_, logBox_, messages_},
                                               *tray_, sites_, clock_);
    runView_->showRatingTextsInUse = [this] { showRatingTextsInUse(); };
    connect(runView_.get(), &RunWindowView::runFinished, this, &MainWindow::runFinished);
    connect(runView_.get(), &RunWindowView::historyGrew, this, [this] {
        if (historyWindow_)
            historyWindow_->refresh();
    });
    run_ = std::make_unique<RatingRun>(
        *runView_,
        RunBrowsers{*browser(kListBrowser), [this](const Text& name) -> Browser& { return controls_.browserNamed(name); }},
        timer_, clock_, sites_);
    run_->usePaceSettingsOf(settingsFile_);
    ratingTexts_ = [this] { return readRatingTexts(ProfileStore(settingsFile_)); };
    skippedCounterparts_ = [this] { return asSkipSet(readSkipList(ProfileStore(settingsFile_))); };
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
        std::make_unique<DealListControls>(DealListControls{*browser(kShownBrowser), dealListSummary_, dealListBox_, events_});
    textsNotice_ = new RatingTextsNotice(controls_.ratingTextBox, byteCounter);
    followVisibleBrowser();
    bindEvents();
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
    browser(kShownBrowser)->navigate(accountStartAddress(sites_));
}

void MainWindow::followVisibleBrowser()
{
    unreachablePage_ = new SiteUnreachablePage(this);
    unreachablePage_->setGeometry(controls_.visibleBrowser->geometry());
    connect(browser(kShownBrowser), &BrowserControl::pageShown, unreachablePage_, &QWidget::hide);
    // A site that answered with an error status shows its own page.
    connect(browser(kShownBrowser), &BrowserControl::siteNotReached, this, [this](const QString& address, int errorCode) {
        unreachablePage_->showFailure(address, errorCode, QString::fromStdString(settingsFile_.string()));
    });
    connect(unreachablePage_, &SiteUnreachablePage::siteSettingsRequested, this, &MainWindow::openSiteSettings);
    connect(unreachablePage_, &SiteUnreachablePage::demoRequested, this, &MainWindow::tryDemoMarketplace);
    connect(unreachablePage_, &SiteUnreachablePage::retryRequested, this,
            [this] { browser(kShownBrowser)->navigate(accountStartAddress(sites_)); });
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

void MainWindow::useRatingTexts(std::vector<Text> texts)
{
    ratingTexts_ = [texts = std::move(texts)] { return texts; };
}

void MainWindow::useSkippedCounterparts(std::set<Text> numbers)
{
    skippedCounterparts_ = [numbers = std::move(numbers)] { return numbers; };
}

void MainWindow::openRatingHistory()
{
    const std::optional<std::filesystem::path> history = runView_->historyFile();
    if (!history) {
        messages_.show(gbk("本次没有保存评价记录。"));
        return;
    }
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(*history, this);
        historyWindow_->setAttribute(Qt::WA_DeleteOnClose);
        historyWindow_->showAllAccountsTab(accountHistories(*history));
    }
    showInFrontOf(historyWindow_);
}

HistoryWindow* MainWindow::historyWindow() const { return historyWindow_.data(); }

void MainWindow::openSchedule()
{
    // The schedule runs what the settings file holds: what is typed in the
    // window is what the user means it to run.
    if (!run_->running())
        storeTypedInputs(*settings_);
    openScheduleDialog(this, settingsFile_, runView_->historyFile(), browserDataFolder_, buyerBox_.isChecked(),
                       scheduleUnitNamesFor(account_ == kDefaultAccountName ? std::string() : account_));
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
    showInFrontOf(toolPanel_);
}

void MainWindow::showPageHtml()
{
    if (PageHtmlDialog* shown = openPageHtmlDialog(this, *browser(kShownBrowser), messages_, pageHtmlDialog_))
        pageHtmlDialog_ = shown;
}

void MainWindow::showAbout()
{
    onAboutRequested(messages_, ProgramFiles{settingsFile_, runView_->historyFile().value_or(std::filesystem::path{}),
                                             run_->pageDumpFile, browserDataFolder_});
}

void MainWindow::showInFront()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (run_->running() && !closingWithoutAsking_ && !askToStopAndQuit(this)) {
        event->ignore();
        return;
    }
    // A pass in progress must not go on sending while the program quits.
    run_->stop(RunEnd::Interrupted);
    // A rating text typed and never saved is kept, as leaving its box keeps it.
    if (!run_->running())
        storeTypedInputs(*settings_);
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


void MainWindow::addStoredInputs(RunInputs& inputs) const
{
    inputs.ratingTexts = ratingTexts_();
    inputs.rating.skippedCounterparts = skippedCounterparts_();
}

void MainWindow::bindEvents()
{
    controls_.qqBox->installEventFilter(this);
    controls_.ratingTextBox->installEventFilter(this);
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
                storeTypedInputs(*settings_);
                onStartClicked(runView_->controlsView(), *run_, [this](RunInputs& inputs) { addStoredInputs(inputs); });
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
            handle([this] { onOpenRatingListClicked(*browser(kShownBrowser), sites_); }));
    connect(controls_.fillRatingButton, &QPushButton::clicked, this, handle([this] { onFillRatingClicked(*browser(kShownBrowser)); }));
    connect(controls_.tickPositiveButton, &QRadioButton::clicked, this,
            handle([this] { onTickPositiveClicked(*browser(kShownBrowser)); }));
    connect(controls_.submitRatingButton, &QPushButton::clicked, this,
            handle([this] {
                // A rating sent by hand goes to the history as a run's does.
                if (const std::optional<SubmittedRatingForm> sent = onSubmitRatingClicked(*browser(kShownBrowser)))
                    runView_->ratingRecorded(handSentRating(*sent, chosenDeal(*dealList_), buyerBox_.isChecked(), clock_.now()));
            }));
    connect(controls_.helpLink, &QLabel::linkActivated, this, [this] { openHelpWindow(this); });
    connect(controls_.readPageHtmlButton, &QPushButton::clicked, this, handle([this] { showPageHtml(); }));

    addWindowMenu(*this, WindowMenuHandlers{
                             .openHistory = [this] { openRatingHistory(); },
                             .openTools = [this] { openToolPanel(); },
                             .editRatingTexts = [this] { openRatingTextsDialog(this, settingsFile_, [this] { showRatingTextsInUse(); }); },
                             .editSkipList = [this] { openSkipListDialog(this, settingsFile_); },
                             .openSchedule = [this] { openSchedule(); },
                             .openSiteSettings = [this] { openSiteSettings(); },
                             .showAbout = handle([this] { showAbout(); }),
                         });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Left for Start, a box is checked by Start itself.
    const bool leftForStart = QApplication::focusWidget() == controls_.startButton;
    if (watched == controls_.qqBox && event->type() == QEvent::FocusOut && !leftForStart)
        onQqBoxLostFocus(*settings_);
    if (watched == controls_.ratingTextBox && event->type() == QEvent::FocusOut && !leftForStart && !run_->running())
        onRatingTextBoxLeft(*settings_);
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
        created_ = true;
        emit created();
    });
}

void MainWindow::onWindowCreated()
{
    if (QStyle* themed = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(themed);
    fitCaptions(this);
    auto* firstLoad = new QObject(this);
    connect(browser(kShownBrowser), &BrowserControl::loadFinished, firstLoad, [this, firstLoad] {
        firstLoad->deleteLater();
        startPageSettled_ = true;
        emit startPageDone();
    });
    browser(kShownBrowser)->navigate(accountStartAddress(sites_));
    loadSettings(*settings_);
    showRatingTextsInUse();
}

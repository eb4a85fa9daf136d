#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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
#include "app/main_window_layout.h"
#include "app/manual_tools.h"
#include "app/run_end_notification.h"
#include "app/window_title.h"
#include "app/rating_texts_dialog.h"
#include "app/tool_panel.h"
#include "app/window_handlers.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/desktop_shell_opener.h"
#include "platform_qt/elided_label.h"
#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "platform_qt/window_font.h"
#include "text/text_services.h"

MainWindow::MainWindow(SiteConfig sites, std::filesystem::path settingsFile, QWidget* parent)
    : QWidget(parent),
      sites_(std::move(sites)),
      settingsFile_(std::move(settingsFile)),
      controls_(buildMainWindowControls(this, sites_)),
      qqBox_(controls_.qqBox),
      ratingTextBox_(controls_.ratingTextBox, kRatingTextMaxBytes),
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
    setFixedSize(kClientWidth, kClientHeight);
    move(50, 50);

    settings_ = std::make_unique<SettingsControls>(
        SettingsControls{ratingTextBox_, intervalBox_, qqBox_, messages_, [this] { return settingsFile_; }});
    runFace_ = std::make_unique<RunControlsView>(RunControls{startButton_, stopButton_, qqBox_, ratingTextBox_,
                                                             buyerBox_, intervalBox_, statusLabel_, logBox_,
                                                             messages_});
    run_ = std::make_unique<RatingRun>(
        *this,
        RunBrowsers{*browser(2), [this](const Text& name) -> Browser& { return browserNamed(name); }},
        timer_, clock_, sites_);
    ratingTexts_ = [this] { return readRatingTexts(ProfileStore(settingsFile_)); };
    tray_ = std::make_unique<RunTrayIcon>(programIcon());
    connect(tray_.get(), &RunTrayIcon::openWindowRequested, this, &MainWindow::showInFront);
    connect(tray_.get(), &RunTrayIcon::openHistoryRequested, this, &MainWindow::openRatingHistory);
    // Stop from the tray is Stop pressed in the window.
    connect(tray_.get(), &RunTrayIcon::stopRequested, controls_.stopButton, &QPushButton::click);
    dealList_ = std::make_unique<DealListControls>(DealListControls{*browser(1), ratingTextBox_, dealListBox_, events_});
    bindEvents();
}

void MainWindow::showRunInputsInUse(bool running)
{
    // Listing deals writes its summary into the rating text box, which
    // holds the text the run is sending.
    controls_.listDealsButton->setEnabled(!running);
    controls_.listDealsButton->setToolTip(
        running ? QString::fromUtf8("评价进行中不能获取评价订单：它会把交易数量写进正在使用的评价内容框") : QString());
    const QString inUse = running ? QString::fromUtf8("评价进行中：本次评价使用开始时的内容，停止后才能修改") : QString();
    controls_.ratingTextBox->setToolTip(inUse);
    controls_.qqBox->setToolTip(inUse);
    controls_.buyerBox->setToolTip(inUse);
}

void MainWindow::keepRatingHistory(std::filesystem::path file) { history_.emplace(std::move(file)); }

void MainWindow::useRatingTexts(std::vector<Text> texts)
{
    ratingTexts_ = [texts = std::move(texts)] { return texts; };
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
    // A user who watches the window sees the end in the status line.
    if (!isActiveWindow())
        notifyRunEnded(notifier_, end.how, end.status, end.summary, end.totals);
    emit runFinished(end.how);
}

void MainWindow::ratingRecorded(const RatingEvent& event)
{
    if (!history_)
        return;
    if (const Text trouble = history_->record(event, nowText(clock_)); !trouble.empty())
        logBox_.appendText(trouble);
}

void MainWindow::openRatingHistory()
{
    if (!history_ || !std::filesystem::exists(history_->file())) {
        messages_.show(gbk("还没有评价记录。"));
        return;
    }
    if (!openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(history_->file().string()))))
        messages_.show(concatText(gbk("没有找到打开评价记录的程序（xdg-open）。评价记录："),
                                  utf8ToGbk(history_->file().string())));
}

void MainWindow::openToolPanel()
{
    if (!toolPanel_) {
        toolPanel_ = new ToolPanel(this, controls_);
        // Over the window's middle, where the eye already is; later it
        // stays where the user put it.
        toolPanel_->adjustSize();
        toolPanel_->move(geometry().center() - toolPanel_->rect().center());
    }
    toolPanel_->show();
    toolPanel_->raise();
    toolPanel_->activateWindow();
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
    // A pass in progress must not go on sending while the program quits.
    run_->stop(RunEnd::Interrupted);
    QWidget::closeEvent(event);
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
    connect(controls_.intervalBox, &QLineEdit::textChanged, this, handle([this] {
                onIntervalChanged(*settings_);
                onIntervalTypedDuringRun(intervalBox_, *run_);
            }));
    connect(controls_.saveRatingTextButton, &QPushButton::clicked, this,
            handle([this] { onSaveRatingTextClicked(*settings_); }));
    connect(controls_.buyerBox, &QCheckBox::clicked, this, handle([this] { onBuyerBoxClicked(buyerBox_, messages_); }));
    connect(controls_.startButton, &QPushButton::clicked, this, handle([this] { onStartClicked(*runFace_, *run_, ratingTexts_); }));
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
            handle([this] { onSubmitRatingClicked(*browser(1)); }));
    connect(controls_.readPageHtmlButton, &QPushButton::clicked, this,
            handle([this] { onReadPageHtmlClicked(*browser(1)); }));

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
        dialog->open();
    });
    addAction(editTexts);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setToolTip(QString::fromUtf8("右键单击窗口（网页框以外）：打开评价记录（Ctrl+H）、手动评价工具（Ctrl+T）、评价内容库"));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QString::fromUtf8("编辑框4") && event->type() == QEvent::FocusOut)
        onQqBoxLostFocus(*settings_);
    if (watched->objectName() == QString::fromUtf8("标签4") && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        onAboutRequested(messages_);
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
}

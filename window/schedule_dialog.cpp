/*
 * Sets up, changes or removes the daily run, and can start it once as a trial. The constructor
 * fills the controls from the installed schedule, the history and the journal. dailyRun gathers
 * the present choice, and the summary, the trial and the schedule all use it, so they agree. OK
 * hands the change to a worker thread, whose result comes back to showScheduleOutcome on the
 * window's thread; working_ is true in between and keeps the dialog open.
 */
#include "schedule_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <thread>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "platform/encoding.h"
#include "rating/history_reader.h"
#include "rating/run_journal.h"
#include "rating/stored_run_inputs.h"
#include "platform_qt/closing_keys.h"
#include "platform_qt/screen_fit.h"

namespace {

// The longest trial: the hand-over waits for the window's start page.
constexpr int kTrialLimitMs = 150000;

QString fromGbk(const Text& text) { return QString::fromStdString(gbkToUtf8(text)); }

// The last line a process wrote, for a message.
QString lastLineOf(const QByteArray& output)
{
    // Trimming first drops the final line break, so "a\nb\n" gives "b" and not an empty line.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.back()).trimmed();
}

} // namespace

// Describes the run from the inputs stored in the settings file, read anew at each call. When
// these are refused, the reason is returned in place of the summary.
QString dailyRunSummary(const DailyRun& run)
{
    const tl::expected<RunInputs, Text> inputs = readStoredRunInputs(run.settingsFile, run.buyer);
    if (!inputs)
        return QString::fromUtf8("现在保存的内容不能评价：") + fromGbk(inputs.error());
    // A list of texts takes precedence over the single text, which is cut to its first 40
    // characters here.
    QString text = inputs->ratingTexts.empty()
                       ? QString::fromUtf8("评价内容“%1”").arg(fromGbk(inputs->rating.ratingText).left(40))
                       : QString::fromUtf8("评价内容库%1条，轮流").arg(inputs->ratingTexts.size());
    // All five values go in with one call of arg, so a "%1" inside the rating text stays as typed.
    return QString::fromUtf8("每天%1作为%2评价：QQ号码%3，%4，浏览器数据文件夹%5。")
        .arg(QTime(run.hour, run.minute).toString(QStringLiteral("HH:mm")),
             QString::fromUtf8(run.buyer ? "买家" : "卖家"), fromGbk(inputs->rating.ownUin), text,
             run.browserData ? QString::fromStdString(run.browserData->string()) : QString::fromUtf8("（默认）"));
}

std::optional<QString> latestHistoryRecord(const std::filesystem::path& file)
{
    // The end of the file holds the latest records: a long history is not
    // read whole for one line.
    constexpr qint64 kTail = 64 * 1024;
    QFile history(QString::fromStdString(file.string()));
    if (!history.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file of 100 KiB is read from 36 KiB on; one of 64 KiB or less is read from its start.
    const qint64 from = std::max<qint64>(0, history.size() - kTail);
    history.seek(from);
    QByteArray bytes = history.read(kTail);
    // The tail may begin inside a line, so the part up to the first line break is dropped. Without
    // any break indexOf gives -1, and nothing is removed.
    if (from > 0)
        bytes.remove(0, bytes.indexOf('\n') + 1);
    HistoryReader reader;
    const std::vector<HistoryLine> lines = reader.take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Goes backwards, so the first record met is the latest; lines of other kinds are passed over.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->kind == HistoryLine::Kind::Record)
            return QString::fromStdString(line->fields.front() + " " + line->fields.back());
    // Reached when the part that was read holds no record.
    return std::nullopt;
}

// Builds and connects the controls first and fills them afterwards. The history and journal lines
// are read once, here, and do not change while the dialog is open.
ScheduleDialog::ScheduleDialog(ScheduleDialogFiles files, bool buyer, SystemctlCall systemctl, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), buyer_(buyer), systemctl_(std::move(systemctl)),
      daily_(new QCheckBox(QString::fromUtf8("每天定时评价"), this)), time_(new QTimeEdit(this)),
      last_(new QLabel(this)), lastScheduled_(new QLabel(this)), summary_(new QLabel(this)),
      outcome_(new QLabel(this)), tryNow_(new QPushButton(QString::fromUtf8("立即试运行"), this))
{
    setWindowTitle(QString::fromUtf8("定时评价"));
    closeWithEscapeOrCtrlW(*this);
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QString::fromUtf8("每天在设定的时间自动评价一次：窗口开着时由窗口评价，没有开着时不开窗口评价。使用sys.ini中保存的QQ号码、"
                                               "评价内容（或评价内容库）、时间间隔和不评价名单（打开本对话框时已保存窗口中填写的内容），"
                                               "以及现在“我是买家”的选择。请先在窗口里登录；日志写入系统日志（journalctl --user -u bulkrate），"
                                               "每次评价的结果写入运行记录。"),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto* form = new QFormLayout;
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    // A click anywhere in the box starts the time over from its hour, so
    // "04:30" typed after it is the time as written.
    time_->installEventFilter(this);
    // The time box's inner line edit gets the clicks itself, so the filter has to be on the child
    // widgets too.
    for (QObject* part : time_->children())
        if (part->isWidgetType())
            part->installEventFilter(this);
    form->addRow(daily_);
    form->addRow(QString::fromUtf8("时间："), time_);
    form->addRow(QString::fromUtf8("上次定时评价："), lastScheduled_);
    form->addRow(QString::fromUtf8("最近一笔评价记录："), last_);
    lastScheduled_->setWordWrap(true);
    layout->addLayout(form);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcome_);
    auto* buttons = buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role makes a click on the trial button neither accept nor reject the dialog.
    buttons->addButton(tryNow_, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(tryNow_, &QPushButton::clicked, this, &ScheduleDialog::tryNow);
    connect(daily_, &QCheckBox::toggled, this, &ScheduleDialog::showSummary);
    connect(time_, &QTimeEdit::timeChanged, this, &ScheduleDialog::showSummary);
    connect(buttons, &QDialogButtonBox::accepted, this, &ScheduleDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(daily_, &QCheckBox::toggled, time_, &QWidget::setEnabled);
    openWithinScreen(*this, QSize(520, 320));

    // Having no schedule leaves the tick box unticked, so toggled is not emitted; that is why the
    // time box is also disabled directly and showSummary is called at the end.
    const std::optional<std::string> scheduled = scheduledTime(files_.unitFolder, files_.units);
    daily_->setChecked(scheduled.has_value());
    time_->setEnabled(scheduled.has_value());
    // Without a schedule the box proposes 03:00.
    time_->setTime(scheduled ? QTime::fromString(QString::fromStdString(*scheduled), QStringLiteral("HH:mm"))
                             : QTime(3, 0));
    const std::optional<QString> latest =
        files_.historyFile ? latestHistoryRecord(*files_.historyFile) : std::nullopt;
    last_->setText(latest ? *latest : QString::fromUtf8("（没有）"));
    const std::optional<RunJournalFields> lastScheduled =
        files_.historyFile ? ::lastScheduledRun(runJournalFileFor(*files_.historyFile)) : std::nullopt;
    lastScheduled_->setText(lastScheduled ? fromGbk(runJournalSummary(*lastScheduled)) : QString::fromUtf8("（没有）"));
    showSummary();
}

bool ScheduleDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, because the box handles the click
    // or focus after this filter and would choose its own section. With time_ as context, the call
    // is dropped if the box is gone.
    if ((watched == time_ || watched->parent() == time_) &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusIn))
        QTimer::singleShot(0, time_, [time = time_] { time->setSelectedSection(QDateTimeEdit::HourSection); });
    return QDialog::eventFilter(watched, event);
}

// The time comes from the control as it stands; buyer_ and the files are those given when the
// dialog was made.
DailyRun ScheduleDialog::dailyRun() const
{
    DailyRun run;
    run.hour = time_->time().hour();
    run.minute = time_->time().minute();
    run.program = files_.program;
    run.settingsFile = files_.settingsFile;
    run.historyFile = files_.historyFile;
    run.browserData = files_.browserData;
    run.buyer = buyer_;
    run.units = files_.units;
    return run;
}

void ScheduleDialog::showSummary()
{
    // An unticked box still gets the summary, introduced as what ticking it would do.
    summary_->setText(daily_->isChecked() ? dailyRunSummary(dailyRun())
                                          : QString::fromUtf8("没有定时评价。勾选后：") + dailyRunSummary(dailyRun()));
}

void ScheduleDialog::tryNow()
{
    // trial_ is set from here until the trial's end is handled, so a second trial cannot start
    // meanwhile.
    if (trial_ != nullptr)
        return;
    trial_ = new QProcess(this);
    QStringList arguments;
    // The trial runs the arguments made for the scheduled run, from the time and settings now in
    // the dialog, even if they have not been accepted.
    for (const std::string& argument : scheduledRunArguments(dailyRun()))
        arguments << QString::fromStdString(argument);
    tryNow_->setEnabled(false);
    outcome_->setText(QString::fromUtf8("正在试运行……"));
    connect(trial_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        // A trial that started well is described by its last line of standard output, any other by
        // its last line of standard error.
        const QString said = lastLineOf(status == 0 ? trial_->readAllStandardOutput() : trial_->readAllStandardError());
        if (how == QProcess::NormalExit && status == 0)
            outcome_->setText(QString::fromUtf8("试运行已开始：") + said);
        else
            outcome_->setText(QString::fromUtf8("试运行没有开始（退出状态%1）：").arg(how == QProcess::NormalExit ? status : -1) + said);
        // The process object is still emitting its signal, so it is deleted later and not at once.
        // Clearing trial_ allows the next trial.
        trial_->deleteLater();
        trial_ = nullptr;
        tryNow_->setEnabled(true);
    });
    // A program that cannot be started never emits finished, so its clean-up is done here. Other
    // errors return early: a crash also emits finished, and cleaning up twice would use a null
    // trial_.
    connect(trial_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        outcome_->setText(QString::fromUtf8("试运行无法启动程序：") + QString::fromStdString(files_.program.string()));
        trial_->deleteLater();
        trial_ = nullptr;
        tryNow_->setEnabled(true);
    });
    // A trial that hangs is ended, and says so through `finished`.
    QTimer::singleShot(kTrialLimitMs, trial_, [trial = trial_] { trial->kill(); });
    // Started after the connections, so that no early failure goes unheard.
    trial_->start(QString::fromStdString(files_.program.string()), arguments);
}

// There are three ways on: a ticked box writes the schedule, even over an existing one; an
// unticked box removes a schedule that is there; with neither, the dialog closes without touching
// anything.
void ScheduleDialog::tryAccept()
{
    if (working())
        return;
    const bool scheduled = scheduledTime(files_.unitFolder, files_.units).has_value();
    std::function<ScheduleOutcome()> change;
    if (daily_->isChecked()) {
        // A schedule whose stored inputs Start would refuse would fail every night.
        if (const auto inputs = readStoredRunInputs(files_.settingsFile, buyer_); !inputs) {
            outcome_->setText(QString::fromUtf8("定时评价没有设定：") + fromGbk(inputs.error()));
            return;
        }
        // The change holds copies of all it needs, because it runs on another thread, where the
        // dialog's widgets and members must not be used.
        change = [run = dailyRun(), folder = files_.unitFolder, systemctl = systemctl_] {
            return scheduleDailyRun(run, folder, systemctl);
        };
    } else if (scheduled) {
        change = [folder = files_.unitFolder, systemctl = systemctl_, units = files_.units] {
            return unscheduleDailyRun(folder, systemctl, units);
        };
    } else {
        accept();
        return;
    }
    // The service manager may take its time (each call is bounded): the
    // files and systemctl are dealt with off the window's thread, and the
    // dialog says so meanwhile.
    working_ = true;
    setControlsEnabled(false);
    outcome_->setText(QString::fromUtf8(daily_->isChecked() ? "正在设定定时评价……" : "正在取消定时评价……"));
    // Read once, so that the outcome is judged by what was asked for.
    const bool daily = daily_->isChecked();
    // The thread is detached, so the change is carried through even if the dialog is destroyed
    // meanwhile. The worker only carries the QPointer; it is tested and used on the application's
    // thread.
    std::thread([change = std::move(change), dialog = QPointer<ScheduleDialog>(this), daily] {
        const ScheduleOutcome done = change();
        // Called from another thread, this queues the function for the application object's
        // thread, where widgets may be used.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [dialog, done, daily] {
            if (dialog)
                dialog->showScheduleOutcome(done, daily);
        });
    }).detach();
}

// Cancel, Escape and the window's close button all come through here.
void ScheduleDialog::reject()
{
    // The files and systemctl are being dealt with: the dialog stays to say
    // what came of it.
    if (!working_)
        QDialog::reject();
}

// Runs on the window's thread once the change is finished. A failure leaves the dialog open with
// its message and its controls usable again, so OK can be tried once more. A removal that
// succeeded closes it whatever enabled says.
void ScheduleDialog::showScheduleOutcome(const ScheduleOutcome& done, bool daily)
{
    working_ = false;
    setControlsEnabled(true);
    outcome_->setText(done.message);
    // Written but not enabled: the dialog stays, so the way to enable it
    // can be read and copied.
    if (done.done && (done.enabled || !daily))
        accept();
}

void ScheduleDialog::setControlsEnabled(bool enabled)
{
    daily_->setEnabled(enabled);
    // Turning the controls back on must not open the time box while the daily run is unticked.
    time_->setEnabled(enabled && daily_->isChecked());
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
        if (QPushButton* shown = buttons_->button(button))
            shown->setEnabled(enabled);
}

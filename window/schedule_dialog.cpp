#include "schedule_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "rating/history_reader.h"

std::optional<QString> latestHistoryRecord(const std::filesystem::path& file)
{
    // The end of the file holds the latest records: a long history is not
    // read whole for one line.
    constexpr qint64 kTail = 64 * 1024;
    QFile history(QString::fromStdString(file.string()));
    if (!history.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 from = std::max<qint64>(0, history.size() - kTail);
    history.seek(from);
    QByteArray bytes = history.read(kTail);
    if (from > 0)
        bytes.remove(0, bytes.indexOf('\n') + 1);
    HistoryReader reader;
    const std::vector<HistoryLine> lines = reader.take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->kind == HistoryLine::Kind::Record)
            return QString::fromStdString(line->fields.front() + " " + line->fields.back());
    return std::nullopt;
}

ScheduleDialog::ScheduleDialog(ScheduleDialogFiles files, bool buyer, SystemctlCall systemctl, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), buyer_(buyer), systemctl_(std::move(systemctl)),
      daily_(new QCheckBox(QString::fromUtf8("每天定时评价"), this)), time_(new QTimeEdit(this)),
      last_(new QLabel(this)), outcome_(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("定时评价"));
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QString::fromUtf8("每天在设定的时间不开窗口自动评价一次，使用sys.ini中保存的QQ号码、评价内容（或评价内容库）、"
                                               "时间间隔和不评价名单，以及现在“我是买家”的选择。请先在窗口里登录；"
                                               "日志写入系统日志（journalctl --user -u bulkrate）。"),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto* form = new QFormLayout;
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    form->addRow(daily_);
    form->addRow(QString::fromUtf8("时间："), time_);
    form->addRow(QString::fromUtf8("最近一笔评价记录："), last_);
    layout->addLayout(form);
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcome_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ScheduleDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(daily_, &QCheckBox::toggled, time_, &QWidget::setEnabled);
    resize(460, 260);

    const std::optional<std::string> scheduled = scheduledTime(files_.unitFolder);
    daily_->setChecked(scheduled.has_value());
    time_->setEnabled(scheduled.has_value());
    time_->setTime(scheduled ? QTime::fromString(QString::fromStdString(*scheduled), QStringLiteral("HH:mm"))
                             : QTime(3, 0));
    const std::optional<QString> latest =
        files_.historyFile ? latestHistoryRecord(*files_.historyFile) : std::nullopt;
    last_->setText(latest ? *latest : QString::fromUtf8("（没有）"));
}

void ScheduleDialog::tryAccept()
{
    const bool scheduled = scheduledTime(files_.unitFolder).has_value();
    ScheduleOutcome done;
    if (daily_->isChecked()) {
        DailyRun run;
        run.hour = time_->time().hour();
        run.minute = time_->time().minute();
        run.program = files_.program;
        run.settingsFile = files_.settingsFile;
        run.historyFile = files_.historyFile;
        run.browserData = files_.browserData;
        run.buyer = buyer_;
        done = scheduleDailyRun(run, files_.unitFolder, systemctl_);
    } else if (scheduled) {
        done = unscheduleDailyRun(files_.unitFolder, systemctl_);
    } else {
        accept();
        return;
    }
    outcome_->setText(done.message);
    // Written but not enabled: the dialog stays, so the way to enable it
    // can be read and copied.
    if (done.done && (done.enabled || !daily_->isChecked()))
        accept();
}

// bulkrate: leaves positive ratings in bulk on the marketplace.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <exception>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "platform/accounts.h"
#include "program/account_commands.h"
#include "program/command_line.h"
#include "program/command_line_files.h"
#include "program/file_locations.h"
#include "program/headless_run.h"
#include "program/inspect_command.h"
#include "program/instance_handover.h"
#include "window/main_window.h"
#include "program/profile_lock.h"
#include "program/schedule_commands.h"
#include "program/program_application.h"
#include "desktop_session/run_end_notification.h"
#include "window/run_tray_icon.h"
#include "window/scheduled_run_start.h"
#include "desktop_session/schedule_command.h"
#include "window/settings_handlers.h"
#include "marketplace/site_settings.h"
#include "demo/demo_marketplace.h"
#include "platform_qt/browser_environment.h"
#include "platform_qt/engine_messages.h"
#include "platform_qt/shown_message.h"
#include "platform/append_file.h"
#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "rating/rating_texts.h"
#include "rating/end_notice.h"
#include "rating/run_inputs.h"
#include "rating/run_exit_status.h"
#include "rating/run_journal.h"
#include "rating/stored_run_inputs.h"
#include "rating/skip_list.h"
#include "platform_qt/desktop_shell_opener.h"
#include "platform_qt/program_name.h"
#include "platform_qt/qt_translations.h"
#include "platform_qt/quit_signals.h"
#include "platform_qt/window_font.h"
#include "text/text_array.h"
#include "text/text_helpers.h"

namespace {

constexpr int kExitRuntimeError = 70;
// How long a second start waits for the window that runs to answer: that
// one may still be starting.
constexpr int kHandoverWaitMs = 15000;
// A window asked to run may first wait for its start page.
constexpr int kRunHandoverWaitMs = 90000;

Text notARegularHistoryFile(const std::filesystem::path& file)
{
    return concatText("评价记录不是普通文件（管道、设备或文件夹），不会写入评价记录："_gbk, utf8ToGbk(file.string()));
}

// The program runs without the channel: a second start is then refused
// instead of handing over, and the journal or the terminal says why.
void tellHandoverProblem(const HandoverServer& handover)
{
    if (!handover.listening())
        std::cerr << "bulkrate: 与再次启动的程序交接的通道无法打开（" << handover.problem().toStdString()
                  << "），再次启动时将被拒绝而不是调出本窗口\n";
}

int runInspect(const CommandLine& options)
{
    const SiteConfigResult sites = loadSiteConfig(ProfileStore(settingsFileOf(options)), options.sites);
    if (!sites.error.empty()) {
        std::cerr << "bulkrate: " << sites.error << "\n";
        return kExitCannotStart;
    }
    const auto page = readFileBytes(*options.inspectFile);
    if (!page) {
        std::cerr << "bulkrate: 读不出评价列表页“" << *options.inspectFile << "”\n";
        return kExitCannotStart;
    }
    std::optional<std::set<Text>> skipped = skippedCounterpartsOf(options);
    if (!skipped)
        return kExitCannotStart;
    const RatingInputs inputs{options.ratingText, options.qq, options.buyer, std::move(*skipped)};
    std::cout << inspectRatingPage(*page, sites.sites, inputs) << std::flush;
    return 0;
}

// Says why the program does not start: on the terminal, and in a box when
// there is a window to expect; a scheduled run, which nobody watches, tells
// the desktop with `advice`. A quit signal closes the box.
void refuseStart(const Text& told, const CommandLine& options, const Text& advice = {})
{
    std::cerr << "bulkrate: " << gbkToUtf8(told) << "\n";
    if (options.scheduled)
        tellScheduledRunNotBegun(historyFileOf(options), options.buyer, told, advice, kExitCannotStart);
    if (options.headless)
        return;
    QMessageBox box(QMessageBox::NoIcon, programDisplayName(), QString::fromStdString(gbkToUtf8(told)), QMessageBox::Ok);
    onQuitSignal(&box, [&box](int) { box.reject(); });
    box.exec();
}

// The scheduled start found an instance running on its browser data: the
// window there runs in its place; one that runs headless is rating already.
int handScheduledRunOver(const CommandLine& options, const QString& browserData)
{
    const RunHandoverAnswer answer = askRunningInstanceToRun(browserData, options.buyer, kHandoverWaitMs, kRunHandoverWaitMs);
    switch (answer.kind) {
    case RunHandoverAnswer::Kind::Started:
        std::cout << "bulkrate: 定时评价已交给正在运行的批量评价助手窗口\n";
        return 0;
    case RunHandoverAnswer::Kind::AlreadyRunning:
    case RunHandoverAnswer::Kind::Headless:
        std::cout << "bulkrate: 正在评价中：使用同一个浏览器数据文件夹的批量评价助手已经在评价，定时评价不另外开始\n";
        return 0;
    case RunHandoverAnswer::Kind::Refused:
        refuseStart(concatText("定时评价没有开始：批量评价助手窗口不能开始评价："_gbk, utf8ToGbk(answer.reason.toStdString())),
                    options, storeInputsAdvice());
        return kExitCannotStart;
    case RunHandoverAnswer::Kind::NoAnswer: break;
    }
    refuseStart(concatText("另一个批量评价助手正在使用同一个浏览器数据文件夹，没有回应定时评价："_gbk,
                           utf8ToGbk(browserData.toStdString())),
                options, "请确认批量评价助手窗口没有停住；或者在定时评价的时间之前退出程序（托盘图标的“退出”）。"_gbk);
    return kExitCannotStart;
}

// The window's start asks before it takes over a lock held on another host.
bool askToTakeOverLock(const QString& told)
{
    QMessageBox box(QMessageBox::Question, programDisplayName(), told + QString::fromUtf8("\n\n要接管这个文件夹并启动吗？"));
    QPushButton* takeOver = box.addButton(QString::fromUtf8("接管并启动"), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8("不启动"), QMessageBox::RejectRole);
    onQuitSignal(&box, [&box](int) { box.reject(); });
    box.exec();
    return box.clickedButton() == takeOver;
}

int runWindow(const CommandLine& options, int argc, char** argv, std::chrono::steady_clock::time_point startedAt)
{
    const SiteConfigResult configured = loadSiteConfig(ProfileStore(settingsFileOf(options)), options.sites);
    if (!configured.error.empty()) {
        std::cerr << "bulkrate: " << configured.error << "\n";
        return kExitCannotStart;
    }
    if (options.headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!options.verbose)
        keepEngineNotesQuiet();
    prepareBrowserEnvironment();
    // Held until the browser profile, which the application object owns,
    // is gone: declared before it.
    std::unique_ptr<QLockFile> profileLock;
    ProgramApplication app(argc, argv);
    // Before the first page: the engine takes its own language from it too.
    const QLocale language = translationLocale(QLocale::system());
    QLocale::setDefault(language);
    const QtTranslations qtWords(language);
    if (!qtWords.missing().empty())
        std::cerr << "bulkrate: warning: " << missingTranslationsWarning() << "\n";
    setShellOpener(&desktopShellOpener());
    // The desktop finds the program's menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QApplication::setWindowIcon(programIcon());
    const bool chineseFont = hasSimplifiedChineseFont();
    if (!chineseFont)
        std::cerr << "bulkrate: warning: " << missingChineseFontWarning() << "\n";
    // A history that is no regular file (a FIFO, a device) is refused before
    // anything runs: a run without its history is no run to start headless.
    const std::filesystem::path historyFile = historyFileOf(options);
    const bool historyUsable = canHoldRecords(historyFile);
    if (!historyUsable && options.headless) {
        std::cerr << "bulkrate: " << gbkToUtf8(notARegularHistoryFile(historyFile)) << "\n";
        return kExitCannotStart;
    }
    // --texts: the texts the run takes in turn, checked before anything runs.
    std::optional<std::vector<Text>> ratingTexts;
    if (options.textsFile) {
        const FileResult<Text> bytes = readFileBytes(*options.textsFile);
        if (!bytes) {
            std::cerr << "bulkrate: --texts：读不出 " << *options.textsFile << "\n";
            return kExitCannotStart;
        }
        const RatingTextLines lines = ratingTextsFromUtf8(*bytes);
        if (!lines.refused.empty()) {
            for (const Text& refused : lines.refused)
                std::cerr << "bulkrate: --texts：" << shownMessage(refused).toStdString() << "\n";
            return kExitCannotStart;
        }
        ratingTexts = lines.texts;
    }
    // --skip: checked before anything runs, as --texts is.
    std::optional<std::set<Text>> skipFromFile;
    if (options.skipFile) {
        skipFromFile = skippedCounterpartsOf(options);
        if (!skipFromFile)
            return kExitCannotStart;
    }
    const QString browserData = browserDataOf(options);
    // The lock is taken before the profile is made.
    ProfileLockAttempt locked = takeProfileLock(browserData);
    if (locked.outcome == ProfileLockAttempt::Outcome::Failed) {
        refuseStart(concatText("无法锁定浏览器数据文件夹，本程序不再启动："_gbk, utf8ToGbk(browserData.toStdString()),
                               "（"_gbk, utf8ToGbk(locked.reason.toStdString()), "）"_gbk),
                    options);
        return kExitCannotStart;
    }
    if (locked.outcome == ProfileLockAttempt::Outcome::HeldOnAnotherHost) {
        const QString told = lockedOnAnotherHostMessage(locked);
        if (options.headless || !askToTakeOverLock(told)) {
            refuseStart(concatText(utf8ToGbk(told.toStdString()), "本程序不再启动。"_gbk), options);
            return kExitCannotStart;
        }
        locked = takeOverProfileLock(browserData);
        if (locked.outcome != ProfileLockAttempt::Outcome::Taken) {
            refuseStart(concatText("无法接管浏览器数据文件夹，本程序不再启动："_gbk, utf8ToGbk(locked.lockFile.toStdString())),
                        options);
            return kExitCannotStart;
        }
    }
    if (locked.outcome == ProfileLockAttempt::Outcome::HeldByAnother && options.scheduled)
        return handScheduledRunOver(options, browserData);
    if (locked.outcome == ProfileLockAttempt::Outcome::HeldByAnother) {
        // A second start from the menu means "show me the window".
        const HandoverAnswer answer =
            options.headless ? HandoverAnswer::NoAnswer : askRunningInstance(browserData, kHandoverWaitMs);
        if (answer == HandoverAnswer::WindowShown)
            return 0;
        refuseStart(concatText(answer == HandoverAnswer::Headless
                                   ? "另一个批量评价助手正在无窗口运行，使用同一个浏览器数据文件夹，本程序不再启动："_gbk
                                   : "另一个批量评价助手正在使用同一个浏览器数据文件夹，本程序不再启动："_gbk,
                               utf8ToGbk(browserData.toStdString())),
                    options,
                    "批量评价助手开着时，定时评价不能在同一个浏览器数据文件夹上运行：请在定时评价的时间之前退出程序（托盘图标的“退出”）。"_gbk);
        return kExitCannotStart;
    }
    profileLock = std::move(locked.lock);
    useBrowserProfileFolder(browserData);

    SiteConfig sites = configured.sites;
    DemoMarketplace demo;
    if (options.demo) {
        if (!demo.start()) {
            std::cerr << "bulkrate: 演示市场在127.0.0.1上找不到空闲的端口\n";
            return kExitCannotStart;
        }
        sites = demo.sites();
        std::cerr << "bulkrate: 演示市场：" << sites.accountBase << "（在那里你的QQ号码是" << demo.userUin()
                  << "）\n";
    }
    const std::filesystem::path settingsFile = settingsFileOf(options);
    makeFolderFor(settingsFile, QStandardPaths::AppConfigLocation);
    const std::filesystem::path pageDumpFile = pageDumpFileFor(options.dumpFile, folderOf(QStandardPaths::AppDataLocation));
    makeFolderFor(pageDumpFile, QStandardPaths::AppDataLocation);
    if (options.headless) {
        HeadlessOptions headless;
        headless.sites = sites;
        headless.settingsFile = settingsFile;
        if (historyUsable)
            headless.historyFile = historyFile;
        headless.pageDumpFile = pageDumpFile;
        if (options.qqGiven)
            headless.qq = options.qq;
        if (options.textGiven)
            headless.ratingText = options.ratingText;
        headless.buyer = options.buyer;
        headless.interval = options.interval;
        headless.ratingTexts = ratingTexts;
        headless.skippedCounterparts = skipFromFile;
        headless.scheduled = options.scheduled;
        headless.timeoutSeconds = options.timeoutSeconds;
        headless.startedAt = startedAt;
        // A window started meanwhile on the same browser data is told that
        // this one runs without a window.
        HandoverServer handover(browserData, false);
        tellHandoverProblem(handover);
        const int status = runHeadless(headless);
        return ProgramApplication::fault().empty() ? status : kExitRuntimeError;
    }
    MainWindow window(sites, settingsFile);
    if (historyUsable)
        window.keepRatingHistory(historyFile);
    window.ratingRun().pageDumpFile = pageDumpFile;
    if (ratingTexts)
        window.useRatingTexts(*ratingTexts);
    if (skipFromFile)
        window.useSkippedCounterparts(*skipFromFile);
    window.setBrowserDataFolder(browserData.toStdString());
    window.useAccounts(options.account ? *options.account : std::string(kDefaultAccountName),
                       folderOf(QStandardPaths::AppDataLocation), defaultAccountFiles());
    // Another account chosen: its own program start, which hands over to a
    // window already open on it, takes this window's place.
    QObject::connect(&window, &MainWindow::accountSwitchRequested, &window, [&window](const QString& account) {
        if (QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--account"), account}))
            window.closeWithoutAsking();
        else
            window.messages().show(gbk("无法启动另一个账号的窗口。"));
    });
    HandoverServer handover(browserData, true);
    tellHandoverProblem(handover);
    QObject::connect(&handover, &HandoverServer::windowRequested, &window, &MainWindow::showInFront);
    QObject::connect(&handover, &HandoverServer::runRequested, &window,
                     [&window](bool buyer, const HandoverServer::RunReply& reply) {
                         startScheduledRun(window, buyer, [reply](const ScheduledStartResult& result) {
                             reply(result.how == ScheduledStart::Started          ? HandoverServer::RunDecision::Started
                                   : result.how == ScheduledStart::AlreadyRunning ? HandoverServer::RunDecision::AlreadyRunning
                                                                                  : HandoverServer::RunDecision::Refused,
                                   QString::fromStdString(gbkToUtf8(result.reason)));
                         });
                     });
    // A signal closes the window as the user would: a run stops first.
    // A message box waits in an event loop of its own: it is closed too,
    // and the program quits even if something opens another one.
    onQuitSignal(&window, [&window](int) {
        for (int i = 0; i < 16 && QApplication::activeModalWidget() != nullptr; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        window.closeWithoutAsking();
        QApplication::quit();
    });
    window.show();
    if (!chineseFont)
        QTimer::singleShot(0, &window, [&window] { window.messages().show(missingChineseFontWarning()); });
    if (!historyUsable)
        QTimer::singleShot(0, &window, [&window, historyFile] {
            const Text told = notARegularHistoryFile(historyFile);
            window.logBox().appendText(told + "\r\n");
            window.messages().show(told);
        });
    const int status = QApplication::exec();
    return ProgramApplication::fault().empty() ? status : kExitRuntimeError;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write should fail (and the history cut back
    // what it began), not end the program in the middle of a record. A
    // handler that does nothing rather than SIG_IGN: an ignored signal would
    // stay ignored in every program started from here, a handler does not.
    struct sigaction fileTooLarge {};
    fileTooLarge.sa_handler = [](int) {};
    sigemptyset(&fileTooLarge.sa_mask);
    ::sigaction(SIGXFSZ, &fileTooLarge, nullptr);
    const auto startedAt = std::chrono::steady_clock::now();
    // Names the user's config and data folders (~/.config/bulkrate,
    // ~/.local/share/bulkrate), also for a dry run, which has no application.
    QCoreApplication::setApplicationName(QStringLiteral("bulkrate"));
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << usageErrorLine(parsed.error);
        return kExitCannotStart;
    }
    if (parsed.options.help) {
        std::cout << usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << versionText();
        return 0;
    }
    if (!parsed.options.inspectFile)
        catchQuitSignals(); // the start-up takes seconds: a signal meanwhile still stops the program soundly
    try {
        CommandLine options = parsed.options;
        if (options.addAccount)
            return runAddAccount(options);
        if (options.listAccounts)
            return runListAccounts();
        if (const std::optional<std::string> refused = useAccountFiles(options)) {
            std::cerr << "bulkrate: " << *refused << "\n";
            return kExitCannotStart;
        }
        if (options.schedule || options.unschedule)
            return runSchedule(options);
        return options.inspectFile ? runInspect(options) : runWindow(options, argc, argv, startedAt);
    } catch (const RuntimeError& error) {
        std::cerr << "bulkrate: " << error.what() << "\n";
        return kExitRuntimeError;
    } catch (const std::exception& error) {
        std::cerr << "bulkrate: 程序内部出错：" << error.what() << "\n";
        return kExitRuntimeError;
    }
}

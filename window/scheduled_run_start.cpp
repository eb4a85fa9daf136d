#include "scheduled_run_start.h"

#include <QCheckBox>
#include <QTimer>
#include <memory>

#include "platform/clock.h"
#include "rating/activity_log.h"
#include "text/text_helpers.h"
#include "window/handler_gate.h"
#include "window/main_window.h"

namespace {

// As long as a headless run waits for its start page.
constexpr int kStartPageWaitMs = 60000;

void beginScheduledRun(MainWindow& window, bool buyer, const std::function<void(const ScheduledStartResult&)>& decided)
{
    runAsHandler(&window, [&window, buyer, decided] {
        const Text now = nowText(SystemClock());
        const Text role = buyer ? "作为买家"_gbk : "作为卖家"_gbk;
        if (window.ratingRun().running()) {
            window.logBox().appendText(concatText(now, " 定时评价的时间到了，评价正在进行中，不另外开始\r\n"_gbk));
            decided({ScheduledStart::AlreadyRunning, {}});
            return;
        }
        // The role box shows the run's role while it runs, and the user's
        // own choice again after it.
        QCheckBox* roleBox = window.controls().buyerBox;
        const bool chosenRole = roleBox->isChecked();
        roleBox->setChecked(buyer);
        window.logBox().appendText(concatText(now, " 定时评价的时间到了，开始评价（"_gbk, role, "）\r\n"_gbk));
        window.runView().nextRunStartedBy(RunStartedBy::Schedule);
        const ScheduledStartResult result =
            startAsScheduled(window.runView().controlsView(), window.ratingRun(),
                             [&window](RunInputs& inputs) { window.addStoredInputs(inputs); }, buyer);
        if (result.how == ScheduledStart::Started) {
            auto* restore = new QObject(&window);
            QObject::connect(&window, &MainWindow::runFinished, restore, [roleBox, chosenRole, restore] {
                roleBox->setChecked(chosenRole);
                restore->deleteLater();
            });
        } else {
            window.runView().nextRunStartedBy(RunStartedBy::Window);
            roleBox->setChecked(chosenRole);
            window.logBox().appendText(concatText(now, " 定时评价没有开始："_gbk, result.reason, "\r\n"_gbk));
        }
        decided(result);
    });
}

} // namespace

void startScheduledRun(MainWindow& window, bool buyer, std::function<void(const ScheduledStartResult&)> decided)
{
    if (window.startPageSettled()) {
        beginScheduledRun(window, buyer, decided);
        return;
    }
    // A window still starting has not filled its boxes yet, nor loaded the
    // start page that brings the login: the run waits for it, as a user
    // would.
    auto* waiting = new QObject(&window);
    auto begun = std::make_shared<bool>(false);
    const auto begin = [&window, buyer, decided, waiting, begun] {
        if (*begun)
            return;
        *begun = true;
        waiting->deleteLater();
        beginScheduledRun(window, buyer, decided);
    };
    QObject::connect(&window, &MainWindow::startPageDone, waiting, begin);
    QTimer::singleShot(kStartPageWaitMs, waiting, begin);
}

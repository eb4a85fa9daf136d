#include "window_dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "window/help_window.h"
#include "window/rating_texts_dialog.h"
#include "window/schedule_dialog.h"
#include "window/skip_list_dialog.h"

void openRatingTextsDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                           const std::function<void()>& onSaved)
{
    auto* dialog = new RatingTextsDialog(settingsFile, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, parent, onSaved);
    dialog->open();
}

void openSkipListDialog(QWidget* parent, const std::filesystem::path& settingsFile)
{
    auto* dialog = new SkipListDialog(settingsFile, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void openScheduleDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                        const std::optional<std::filesystem::path>& historyFile,
                        const std::filesystem::path& browserData, bool buyer)
{
    ScheduleDialogFiles files{std::filesystem::absolute(settingsFile), std::nullopt, userUnitFolder(),
                              QCoreApplication::applicationFilePath().toStdString(), std::nullopt};
    if (historyFile)
        files.historyFile = std::filesystem::absolute(*historyFile);
    if (!browserData.empty())
        files.browserData = std::filesystem::absolute(browserData);
    auto* dialog = new ScheduleDialog(std::move(files), buyer, userSystemctl(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

HelpWindow* openHelpWindow(QWidget* parent)
{
    auto* help = parent->findChild<HelpWindow*>();
    if (help == nullptr)
        help = new HelpWindow(parent);
    showInFrontOf(help);
    return help;
}

void showInFrontOf(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

bool askToStopAndQuit(QWidget* window)
{
    QMessageBox ask(QMessageBox::Question, window->windowTitle(),
                    QString::fromUtf8("正在评价，确定要停止并退出吗？\n"
                                      "已经提交、还不知道结果的评价，在评价记录中记为“结果未知”。"),
                    QMessageBox::Yes | QMessageBox::No, window);
    ask.button(QMessageBox::Yes)->setText(QString::fromUtf8("停止并退出"));
    ask.button(QMessageBox::No)->setText(QString::fromUtf8("继续评价"));
    ask.setDefaultButton(QMessageBox::No);
    return ask.exec() == QMessageBox::Yes;
}

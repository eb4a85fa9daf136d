#include "window_dialogs.h"

#include <QCoreApplication>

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
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

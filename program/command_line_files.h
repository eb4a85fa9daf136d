#pragma once
// The files a command line puts in effect: the ones its options name, else
// the account's (--account NAME), else the default account's, kept where
// they always were; and the lists it names beside them.

#include <QStandardPaths>
#include <QString>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/accounts.h"
#include "program/command_line.h"
#include "text/text.h"

std::filesystem::path folderOf(QStandardPaths::StandardLocation location);
std::filesystem::path settingsFileOf(const CommandLine& options);
// The default account's files: the settings file and the data folder's, as
// they were before there were accounts.
AccountFiles defaultAccountFiles();
// The history in effect: --history FILE, else the default account's. The
// run journal lives beside it.
std::filesystem::path historyFileOf(const CommandLine& options);
// The browser data in effect: --browser-data DIR, else the default account's.
QString browserDataOf(const CommandLine& options);
// The user's own folders are made when the program keeps a file there; a
// folder that cannot be made shows later as a file that cannot be written.
void makeFolderFor(const std::filesystem::path& file, QStandardPaths::StandardLocation location);
// The counterparts never rated: --skip FILE, else the settings file's list;
// nothing when the file cannot be read or holds a line that is no number
// (told on standard error).
std::optional<std::set<Text>> skippedCounterpartsOf(const CommandLine& options);
// --account NAME: the account's files where no option names others; why
// not, for a name of no account.
std::optional<std::string> useAccountFiles(CommandLine& options);

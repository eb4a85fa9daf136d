#pragma once
// A small dialog of the window's context menu that edits a list the settings
// file keeps, one item a line. OK stores the whole list in one replacement;
// a line that does not fit keeps the dialog open with the refused lines
// named, and nothing is saved.

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "text/text.h"

class QLabel;
class QPlainTextEdit;

class ListEditDialog : public QDialog {
public:
    QPlainTextEdit* lines() const { return lines_; }
    QLabel* problems() const { return problems_; }
    // What OK does: the list stored and the dialog closed, or the refused
    // lines shown and the dialog left open.
    void tryAccept();

protected:
    // What became of OK: the lines refused (GBK, each naming its line), or
    // whether the list that passed was written.
    struct Stored {
        std::vector<Text> refused;
        bool written = false;
    };

    ListEditDialog(std::filesystem::path settingsFile, const char* titleUtf8, const char* aboutUtf8, int width,
                   QWidget* parent);
    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    // The items the dialog opens with, one a line.
    void showItems(const QString& items);
    // Checks the lines as typed (UTF-8) and stores them when every one passes.
    virtual Stored store(const std::string& typedUtf8) = 0;

private:
    std::filesystem::path settingsFile_;
    QString title_;
    QPlainTextEdit* lines_;
    QLabel* problems_;
};

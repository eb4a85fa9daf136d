#pragma once
// The small dialog of the window's context menu that edits the list of
// counterparts never rated: their QQ numbers, one a line. OK stores the
// list in the settings file; a line that is no number keeps the dialog open
// with the refused lines named.

#include <QDialog>
#include <filesystem>

class QLabel;
class QPlainTextEdit;

class SkipListDialog : public QDialog {
public:
    SkipListDialog(std::filesystem::path settingsFile, QWidget* parent = nullptr);

    QPlainTextEdit* lines() const { return lines_; }
    QLabel* problems() const { return problems_; }
    // What OK does: the list stored and the dialog closed, or the refused
    // lines shown and the dialog left open.
    void tryAccept();

private:
    std::filesystem::path settingsFile_;
    QPlainTextEdit* lines_;
    QLabel* problems_;
};

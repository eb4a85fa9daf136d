#pragma once
// The run journal as a table, newest first: one row a run, with how it was
// started, what it sent and how it ended. It follows the file as runs end.

#include <QTableWidget>
#include <filesystem>

class RunJournalTable final : public QTableWidget {
public:
    explicit RunJournalTable(std::filesystem::path journalFile, QWidget* parent = nullptr);
    const std::filesystem::path& file() const { return file_; }
    // Reads the file again when it has changed since.
    void refresh();

private:
    std::filesystem::path file_;
    std::uintmax_t shownSize_ = 0;
    std::filesystem::file_time_type shownTime_{};
};

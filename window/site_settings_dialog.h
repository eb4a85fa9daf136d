#pragma once
// The dialog that says where the marketplace is: its three site addresses,
// checked by the rule a start checks them by, saved to the settings file's
// [站点] section on OK. A base that does not pass keeps the dialog open with
// the reason beside it; a file that cannot be written is said, and the new
// addresses are used all the same.

#include <QDialog>
#include <filesystem>

#include "marketplace/site_config.h"

class QLabel;
class QLineEdit;

class SiteSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    SiteSettingsDialog(const SiteConfig& shown, std::filesystem::path settingsFile, QWidget* parent = nullptr);

    // The box of that key: "accountBase", "shopBase" or "chatBase".
    QLineEdit* baseBox(const char* key) const;
    QLabel* problems() const { return problems_; }
    // The addresses that passed; meaningful once accepted.
    const SiteConfig& sites() const { return sites_; }
    // The addresses were also written to the settings file.
    bool saved() const { return saved_; }

    // What OK does: checked, saved and closed, or the faults shown and the
    // dialog left open.
    void tryAccept();

private:
    std::filesystem::path settingsFile_;
    QLineEdit* accountBox_;
    QLineEdit* shopBox_;
    QLineEdit* chatBox_;
    QLabel* problems_;
    SiteConfig sites_;
    bool saved_ = false;
};

#pragma once
// The window's own page over the visible browser when a page of the
// marketplace cannot be reached (on a first start, when no site is set up
// or the set-up one is down): it says which address failed and why, where
// the address comes from, and offers the ways forward. The browser engine's
// own error page never shows.

#include <QFrame>

class QLabel;
class QPushButton;

// Why a page could not be reached, in the window's words, from the engine's
// error number (Chromium's net error numbers).
QString unreachableReason(int errorCode);

class SiteUnreachablePage final : public QFrame {
    Q_OBJECT
public:
    explicit SiteUnreachablePage(QWidget* parent);

    // Shows the page for `address`, which failed with `errorCode`; the site
    // addresses come from `settingsFile` unless the command line gave them.
    void showFailure(const QString& address, int errorCode, const QString& settingsFile);

    QPushButton* siteSettingsButton() const { return siteSettings_; }
    QPushButton* demoButton() const { return demo_; }
    QPushButton* retryButton() const { return retry_; }
    QString message() const;

signals:
    void siteSettingsRequested();
    void demoRequested();
    void retryRequested();

private:
    QLabel* failure_;
    QLabel* origin_;
    QPushButton* siteSettings_;
    QPushButton* demo_;
    QPushButton* retry_;
};

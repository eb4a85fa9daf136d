#pragma once
// The window's own page over the visible browser when a page of the
// marketplace cannot be reached (on a first start, when no site is set up
// or the set-up one is down): it says which address failed and why, and
// what a person can do about it. Where the address comes from (the
// settings file's section, the command line's options) and the engine's
// own name of the failure wait behind "详细". The browser engine's own
// error page never shows.

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

class SiteUnreachablePage final : public QFrame {
    Q_OBJECT
public:
    explicit SiteUnreachablePage(QWidget* parent);

    // Shows the page for `address`, which failed with `errorCode` (the
    // engine's net error number); the site addresses come from
    // `settingsFile` unless the command line gave them.
    void showFailure(const QString& address, int errorCode, const QString& settingsFile);

    QPushButton* siteSettingsButton() const { return siteSettings_; }
    QPushButton* demoButton() const { return demo_; }
    QPushButton* retryButton() const { return retry_; }
    QToolButton* detailsButton() const { return detailsButton_; }
    // What the page says in its body, without the details.
    QString message() const;
    // What "详细" opens.
    QString details() const;
    bool detailsShown() const;

signals:
    void siteSettingsRequested();
    void demoRequested();
    void retryRequested();

private:
    QLabel* failure_;
    QLabel* advice_;
    QToolButton* detailsButton_;
    QLabel* details_;
    QPushButton* siteSettings_;
    QPushButton* demo_;
    QPushButton* retry_;
};

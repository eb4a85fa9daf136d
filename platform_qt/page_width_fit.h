#pragma once
// Keeps the page of a browser's view as wide as the view. The marketplace's
// pages are laid out 950 pixels wide, wider than the window's browser (930
// at the designed size, less on a small or scaled screen): shown as they
// are, each needs a horizontal scroll bar to show a strip of margin. The
// page is zoomed out just far enough for its width to fit, never below a
// legible size and never above its own size; each new page starts at its
// own size, and a wider view lets it grow back.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QWebEngineView;

class PageWidthFit final : public QObject {
public:
    explicit PageWidthFit(QWebEngineView* view);

    static constexpr double kSmallestZoom = 0.6;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measureSoon();
    void measure();
    void fit(int scrollWidth, int clientWidth);

    QPointer<QWebEngineView> view_;
    QTimer settle_;
    QUrl document_;     // the page measured, without its fragment
    int widest_ = 0;    // the page's width that made it zoom out, or 0
    bool mayGrow_ = false;
};

#include "page_width_fit.h"

#include <QEvent>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform_qt/web_engine_automation.h"

namespace {

// The document's width and the width shown of it, in the page's pixels;
// the shown width leaves out a vertical scroll bar. A quirks-mode page
// scrolls its body.
constexpr char kWidthsScript[] =
    "(() => { const e = document.scrollingElement || document.documentElement;"
    " return e ? [e.scrollWidth, e.clientWidth] : []; })()";

} // namespace

PageWidthFit::PageWidthFit(QWebEngineView* view) : QObject(view), view_(view)
{
    settle_.setSingleShot(true);
    settle_.setInterval(100); // a resize by dragging is measured once it rests
    connect(&settle_, &QTimer::timeout, this, &PageWidthFit::measure);
    view->installEventFilter(this);
    connect(view, &QWebEngineView::loadFinished, this, &PageWidthFit::measureSoon);
    // A new page is measured at its own size; a page's own change (an image
    // arrived, a table grew) only ever needs less zoom.
    connect(view, &QWebEngineView::urlChanged, this, [this](const QUrl& address) {
        if (address.adjusted(QUrl::RemoveFragment) == document_)
            return;
        document_ = address.adjusted(QUrl::RemoveFragment);
        widest_ = 0;
        if (view_->zoomFactor() != 1.0)
            view_->setZoomFactor(1.0);
        measureSoon();
    });
    connect(view->page(), &QWebEnginePage::contentsSizeChanged, this, &PageWidthFit::measureSoon);
}

bool PageWidthFit::eventFilter(QObject* watched, QEvent* event)
{
    // The view is this object's parent; compared as an object, since the
    // view may be half destroyed when its last events pass.
    if (event->type() == QEvent::Resize && watched == parent()) {
        mayGrow_ = true;
        measureSoon();
    }
    return QObject::eventFilter(watched, event);
}

void PageWidthFit::measureSoon() { settle_.start(); }

void PageWidthFit::measure()
{
    if (view_ == nullptr || view_->page() == nullptr)
        return;
    // Answered on the event loop, never waited for; a page gone by then
    // takes the answer with it.
    QPointer<PageWidthFit> self(this);
    view_->page()->runJavaScript(QString::fromLatin1(kWidthsScript), kProgramScriptWorld, [self](const QVariant& answer) {
        const QVariantList widths = answer.toList();
        if (self == nullptr || widths.size() != 2)
            return;
        bool scrollOk = false;
        bool clientOk = false;
        const double scroll = widths[0].toDouble(&scrollOk);
        const double client = widths[1].toDouble(&clientOk);
        // Numbers from the page are checked before they size anything.
        if (!scrollOk || !clientOk || !(scroll > 0 && scroll < 1e6) || !(client > 0 && client < 1e6))
            return;
        self->fit(static_cast<int>(scroll), static_cast<int>(client));
    });
}

void PageWidthFit::fit(int scrollWidth, int clientWidth)
{
    const double zoom = view_->zoomFactor();
    const bool grow = std::exchange(mayGrow_, false);
    int needed = 0;
    if (scrollWidth > clientWidth)
        needed = widest_ = std::max(widest_, scrollWidth);
    else if (grow && zoom < 1.0 && widest_ > 0)
        needed = widest_; // a wider view may show more of the page's own size
    if (needed == 0)
        return;
    // The shown width in screen pixels, at zoom 1 what the page gets. A
    // little is kept back: the engine rounds the page's width down.
    const double shown = clientWidth * zoom;
    double wanted = std::floor((shown - 1) / needed * 1000) / 1000;
    wanted = std::clamp(wanted, kSmallestZoom, 1.0);
    if (std::abs(wanted - zoom) < 0.001)
        return;
    view_->setZoomFactor(wanted);
    measureSoon();
}

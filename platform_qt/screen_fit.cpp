#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void openWithinScreen(QWidget& window, QSize wanted)
{
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    // The frame is not there before the window is shown: an ordinary title
    // bar and border are allowed for.
    const QMargins frame(4, 30, 4, 4);
    const QRect available = screen->availableGeometry().marginsRemoved(frame);
    const QSize room = available.size().expandedTo(QSize(200, 150));
    window.setMinimumSize(window.minimumSize().boundedTo(room));
    const QSize size = wanted.boundedTo(room);
    window.resize(size);
    // Over the parent's middle when there is one, as a dialog opens.
    QPoint topLeft = window.parentWidget() != nullptr
                         ? window.parentWidget()->window()->geometry().center() - QPoint(size.width() / 2, size.height() / 2)
                         : available.topLeft() + QPoint(std::max(0, (room.width() - size.width()) / 2),
                                                        std::max(0, (room.height() - size.height()) / 2));
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
    window.move(topLeft);
}

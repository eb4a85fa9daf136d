#pragma once
// The window's menu: its right click (outside the browsers) and the
// shortcuts, each leading to what the window does for it.

#include <functional>

class QWidget;

struct WindowMenuHandlers {
    std::function<void()> openHistory;
    std::function<void()> openTools;
    std::function<void()> editRatingTexts;
    std::function<void()> editSkipList;
    std::function<void()> openSchedule;
    std::function<void()> openSiteSettings;
    std::function<void()> showAbout;
};

void addWindowMenu(QWidget& window, const WindowMenuHandlers& handlers);

#pragma once
// A window opens within its screen's available area, whatever the scale
// factor makes of the size it was designed at.

#include <QSize>

class QWidget;

// Resizes `window` to `wanted`, or to as much of the screen's available area
// as an ordinary frame leaves, and moves it inside that area. The window's
// minimum size goes no further than that area either, so it can be shrunk
// to fit.
void openWithinScreen(QWidget& window, QSize wanted);

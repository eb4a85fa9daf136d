#pragma once
// Builds the window's widgets at their designed places, named by their
// control names. No behaviour here.

class QWidget;
struct SiteConfig;

// Client-area size that gives the designed outer size of 939 x 556 with an
// ordinary frame; the controls beyond x = 960 lie outside it.
inline constexpr int kClientWidth = 931;
inline constexpr int kClientHeight = 526;

void buildMainWindowControls(QWidget* window, const SiteConfig& sites);

// Gives a control whose caption the window's font would clip a font a pixel
// smaller, down to a legible size: the layout's widths were made for a font
// whose Latin letters are narrower than most fonts' ("您的QQ：" in 48 pixels).
// Call once the window's font and style are set.
void fitCaptions(QWidget* window);

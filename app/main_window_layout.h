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

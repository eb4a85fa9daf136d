#pragma once
// Builds the window's widgets at their designed places, named by their
// control names. No behaviour here.

#include <array>

class BrowserControl;
class ElidedLabel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;
struct SiteConfig;

// Every control of the window, one member each, named by its control name.
// The layout builds them; the window, the headless runner and the tests
// reach them here, so a control that is not there is a compile error, not a
// null found at run time.
struct MainWindowControls {
    QGroupBox *分组框1, *分组框2, *分组框3, *分组框4;
    QLabel *标签1, *标签2, *标签4, *标签5, *标签6, *标签7, *标签8, *标签9, *标签10;
    ElidedLabel* 标签3; // the status line: a long text ends in "…"
    QLabel *超级链接框1, *超级链接框2, *超级链接框3, *超级链接框6;
    QPlainTextEdit *编辑框1, *编辑框2; // rating text, log
    QLineEdit *编辑框3, *编辑框4;      // interval, QQ number
    QPushButton *按钮1, *按钮2, *按钮3, *按钮4, *按钮5, *按钮6, *按钮7, *按钮8;
    QCheckBox* 选择框1;
    QRadioButton* 单选框1;
    QListWidget* 列表框1;
    QTimer* 时钟1;
    // 网页浏览框1 is the visible browser, 2 to 12 the hidden ones; [0] is none.
    std::array<BrowserControl*, 13> 网页浏览框{};
};

// Client-area size that gives the designed outer size of 939 x 556 with an
// ordinary frame; the controls beyond x = 960 lie outside it.
inline constexpr int kClientWidth = 931;
inline constexpr int kClientHeight = 526;

MainWindowControls buildMainWindowControls(QWidget* window, const SiteConfig& sites);

// Gives a control whose caption the window's font would clip a font a pixel
// smaller, down to a legible size: the layout's widths were made for a font
// whose Latin letters are narrower than most fonts' ("您的QQ：" in 48 pixels).
// Call once the window's font and style are set.
void fitCaptions(QWidget* window);

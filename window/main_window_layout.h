#pragma once
// Builds the window's widgets at their designed places, named by their
// control names. No behaviour here.

#include "rating/run_browsers.h"
#include "text/text.h"
#include <QMargins>
#include <QRect>
#include <QSize>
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

// Every control of the window, one member each. The layout builds them; the
// window, the headless runner and the tests reach them here, so a control
// that is not there is a compile error, not a null found at run time. Each
// widget's object name is its control name (the window tree and the tests
// find controls by it); this is the one table from control name to member.
struct MainWindowControls {
    //  member                                control name
    QLineEdit* qqBox;                      // 编辑框4
    QPlainTextEdit* ratingTextBox;         // 编辑框1
    QPushButton* saveRatingTextButton;     // 按钮8
    QCheckBox* buyerBox;                   // 选择框1
    QPushButton* startButton;              // 按钮7
    QPushButton* stopButton;               // 按钮6
    QLineEdit* intervalBox;                // 编辑框3
    QPlainTextEdit* logBox;                // 编辑框2
    ElidedLabel* statusLabel;              // 标签3: a long text ends in "…"
    QTimer* timer;                         // 时钟1: the run's one-second tick
    BrowserControl* visibleBrowser;        // 网页浏览框1
    BrowserControl* listBrowser;           // 网页浏览框2: loads the rating list
    std::array<BrowserControl*, kLastRatingBrowser - kFirstRatingBrowser + 1> ratingBrowsers; // 网页浏览框3 … 网页浏览框12
    // The tool controls beyond the right edge.
    QPushButton* openRatingListButton;     // 按钮1
    QPushButton* listDealsButton;          // 按钮2
    QPushButton* readPageHtmlButton;       // 按钮3
    QPushButton* fillRatingButton;         // 按钮4
    QPushButton* submitRatingButton;       // 按钮5
    QRadioButton* tickPositiveButton;      // 单选框1
    QListWidget* dealListBox;              // 列表框1
    // Captions, links and frames.
    QLabel* loginHintLabel;                // 标签1
    QLabel* ratingTextHintLabel;           // 标签2
    QLabel* titleLabel;                    // 标签4: right click shows the about box
    QLabel* stepsLabel;                    // 标签5
    QLabel* logHintLabel;                  // 标签6
    QLabel* speedHintLabel;                // 标签7
    QLabel* intervalLeadLabel;             // 标签8
    QLabel* intervalHintLabel;             // 标签9
    QLabel* qqLabel;                       // 标签10
    QLabel* helpLink;                      // 超级链接框1
    QLabel* ratingListLink;                // 超级链接框2
    QLabel* myDealsLink;                   // 超级链接框3
    QLabel* dealsHomeLink;                 // 超级链接框6
    QGroupBox* promoGroup;                 // 分组框1
    QGroupBox* operateGroup;               // 分组框2
    QGroupBox* logGroup;                   // 分组框3
    QGroupBox* intervalGroup;              // 分组框4

    // 网页浏览框`number`, or nullptr outside 1..12.
    BrowserControl* browserNumbered(int number) const
    {
        if (number == kShownBrowser)
            return visibleBrowser;
        if (number == kListBrowser)
            return listBrowser;
        return number >= kFirstRatingBrowser && number <= kLastRatingBrowser
                   ? ratingBrowsers[static_cast<std::size_t>(number - kFirstRatingBrowser)]
                   : nullptr;
    }
    // The browser the run names by its control name, 网页浏览框2 to
    // 网页浏览框12; a name of no browser is a fault of the program.
    BrowserControl& browserNamed(const Text& name) const;
};

// Client-area size that gives the designed outer size of 939 x 556 with an
// ordinary frame; the controls beyond x = 960 lie outside it.
inline constexpr int kClientWidth = 931;
inline constexpr int kClientHeight = 526;
// Below this the working controls no longer fit side by side.
inline constexpr int kSmallestClientWidth = 640;
inline constexpr int kSmallestClientHeight = 400;

// The log box keeps this many lines, the latest: a run of days would
// otherwise grow it without end. Every rating stays in the history file.
inline constexpr int kLogLinesKept = 5000;

MainWindowControls buildMainWindowControls(QWidget* window, const SiteConfig& sites);

// Points the promotional links at the marketplace's start and list pages.
void pointLinksAt(const MainWindowControls& controls, const SiteConfig& sites);

// Lays the controls out for a client area of `size`: at the designed size,
// the designed layout; larger, the visible browser grows in both ways and
// the log, the status line and the frames along the right grow in width;
// smaller, they shrink. The controls beyond the right edge stay beyond it.
void fitLayoutToSize(const MainWindowControls& controls, QSize size);

// The client area the window opens with: the designed size, or less where
// the screen's available area with the window's frame around it holds less.
QSize openingClientSize(QRect available, QMargins frame);
// Sized by openingClientSize and placed near the top left of its screen.
void placeOnScreen(QWidget& window);

// Gives a control whose caption the window's font would clip a font a pixel
// smaller, down to a legible size: the layout's widths were made for a font
// whose Latin letters are narrower than most fonts' ("您的QQ：" in 48 pixels).
// Call once the window's font and style are set.
void fitCaptions(QWidget* window);

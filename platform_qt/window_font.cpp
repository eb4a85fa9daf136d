#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int kWindowFontPixels = 12;

} // namespace

QFont windowFont()
{
    QFont font;
    // The small free font the install step brings, then the usual ones of
    // other systems, then whatever the machine's fallback finds.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"), QStringLiteral("sans-serif")});
    font.setPixelSize(kWindowFontPixels);
    return font;
}

bool hasSimplifiedChineseFont() { return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty(); }

const char* missingChineseFontWarning()
{
    return "no font for Simplified Chinese is installed: the window's texts will show as empty boxes.\n"
           "Install one, for example: sudo apt-get install fonts-wqy-microhei";
}

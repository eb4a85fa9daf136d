// The desktop's handler for web and mail addresses, through Qt.

#include <QDesktopServices>
#include <QUrl>

#include "platform_qt/browser_control.h"
#include "platform_qt/desktop_shell_opener.h"

namespace {

class DesktopShellOpener final : public ShellOpener {
public:
    void open(const Text& address) override
    {
        const QUrl url = addressUrl(address);
        const QString scheme = url.scheme();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                              scheme == QLatin1String("mailto")))
            QDesktopServices::openUrl(url);
    }
};

} // namespace

ShellOpener& desktopShellOpener()
{
    static DesktopShellOpener opener;
    return opener;
}

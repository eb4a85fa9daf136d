// The desktop's handler for web and mail addresses and for files.

#include <QProcess>
#include <QUrl>

#include "platform_qt/browser_control.h"
#include "platform_qt/browser_environment.h"
#include "platform_qt/desktop_shell_opener.h"

namespace {

QString& openerProgram()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}

class DesktopShellOpener final : public ShellOpener {
public:
    void open(const Text& address) override
    {
        const QUrl url = addressUrl(address);
        const QString scheme = url.scheme();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                              scheme == QLatin1String("mailto")))
            openWithDesktop(url);
    }
};

} // namespace

ShellOpener& desktopShellOpener()
{
    static DesktopShellOpener opener;
    return opener;
}

bool openWithDesktop(const QUrl& url)
{
    // Started by the program itself rather than through Qt's desktop
    // services, which would hand it this process's environment: the
    // engine's flags, allocator settings and sandbox switch are no business
    // of the user's browser or spreadsheet.
    QProcess opener;
    opener.setProgram(openerProgram());
    opener.setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    opener.setProcessEnvironment(userEnvironment());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    return opener.startDetached();
}

void useDesktopOpenerProgram(const QString& program) { openerProgram() = program; }

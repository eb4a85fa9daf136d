// The desktop's handler for web and mail addresses and for files.

#include <QFileInfo>
#include <QPointer>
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

QString openerFailureWords(int exitStatus)
{
    // xdg-open's statuses, as its manual page lists them.
    switch (exitStatus) {
    case 1: return QString::fromUtf8("打开的命令有误");
    case 2: return QString::fromUtf8("文件或文件夹不存在");
    case 3: return QString::fromUtf8("没有找到可以打开它的程序");
    case 4: return QString::fromUtf8("打开它的程序没有成功");
    default: return QString::fromUtf8("打开它的程序出了错");
    }
}

void openLocalWithDesktop(const QString& path, QObject* receiver, std::function<void(const QString& words)> trouble)
{
    // Not a child of the receiver: closing the window must not end the
    // program the opener started. Once it ends, it goes.
    auto* opener = new QProcess;
    opener->setProgram(openerProgram());
    opener->setArguments({path});
    opener->setProcessEnvironment(userEnvironment());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QPointer<QObject> told(receiver);
    const QString name = QFileInfo(openerProgram()).fileName();
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, told, trouble, name](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (told)
            trouble(QString::fromUtf8("没有找到打开文件的程序（%1）").arg(name));
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, told, trouble, name](int exitStatus, QProcess::ExitStatus how) {
                         if (told && how == QProcess::CrashExit)
                             trouble(QString::fromUtf8("打开它的程序（%1）意外退出").arg(name));
                         else if (told && exitStatus != 0)
                             trouble(QString::fromUtf8("%1（%2 退出状态 %3）")
                                         .arg(openerFailureWords(exitStatus), name)
                                         .arg(exitStatus));
                         opener->deleteLater();
                     });
    opener->start();
}

void useDesktopOpenerProgram(const QString& program) { openerProgram() = program; }

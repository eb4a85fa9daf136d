#include "engine_messages.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <string_view>

namespace {

// Start-up notes seen on machines without a GPU, a session bus or a runtime
// folder; the program runs the same with or without them.
constexpr const char* kKnownNotes[] = {
    "WebEngineContext used before",
    "No suitable graphics backend found",
    "XDG_RUNTIME_DIR not set",
    "Sandboxing disabled by user",
    // The profile's favicons are not kept; a folder the engine would make
    // for itself outside the browser data is not needed.
    "Favicon database",
    "Cannot create directory",
};

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isEngineNote(type, context.category, message))
        return;
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

bool isEngineNote(QtMsgType type, const char* category, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return true;
    if (type != QtWarningMsg)
        return false;
    // "js": the pages' own console lines (the marketplace's script errors,
    // the engine's notes to page authors).
    if (category != nullptr && (std::string_view(category) == "qt.webenginecontext" || std::string_view(category) == "js"))
        return true;
    for (const char* note : kKnownNotes)
        if (message.contains(QLatin1String(note)))
            return true;
    return false;
}

void keepEngineNotesQuiet()
{
    qInstallMessageHandler(quietHandler);
    // Chromium writes its own log lines (GPU channel errors and the like)
    // straight to the terminal, from every engine process: fatal ones only.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + (flags.isEmpty() ? "" : " ") + "--log-level=3");
}

/*
 * Feeds a table of Qt log messages, each with a type, a category and a text, to isEngineNote and
 * checks which of them count as mere notes. The same category can land on either side of the line,
 * and so can the same text.
 */
#include "platform_qt/engine_messages.h"

#include <QString>
#include <gtest/gtest.h>

TEST(engine_messages, notes_are_kept_quiet_and_real_warnings_and_errors_are_not)
{
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        bool note;
    };
    // "No suitable graphics backend found" is a note as a warning but not as a fatal message, so
    // matching on the text alone would fail. One row has a null category, which isEngineNote has
    // to cope with.
    const Case cases[] = {
        {QtInfoMsg, "qt.webenginecontext", "GL Type: disabled", true},
        {QtInfoMsg, "default", "Sandboxing disabled by user.", true},
        {QtDebugMsg, "default", "anything", true},
        {QtWarningMsg, "qt.webenginecontext", "Init Parameters:", true},
        {QtWarningMsg, "default", "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context "
                                  "creation failed.", true},
        {QtWarningMsg, "default", "No suitable graphics backend found", true},
        {QtWarningMsg, "default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
        {QtWarningMsg, "js", "crbug/1173575, non-JS module files deprecated.", true},
        {QtWarningMsg, "js", "Uncaught ReferenceError: PageInfo is not defined", true},
        {QtWarningMsg, "default", "Favicon database is not available for this profile.", true},
        {QtWarningMsg, "default", "Cannot create directory /x/QtWebEngine. Error: Permission denied.", true},
        {QtWarningMsg, "default", "QFile::open: No space left on device", false},
        {QtWarningMsg, nullptr, "a warning of the program's own", false},
        {QtCriticalMsg, "qt.webenginecontext", "the engine cannot start", false},
        {QtFatalMsg, "default", "No suitable graphics backend found", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isEngineNote(c.type, c.category, QString::fromUtf8(c.message)), c.note) << c.message;
}

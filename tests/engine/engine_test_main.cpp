#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/browser_environment.h"

// The engine tests' main: one application object for all tests, offscreen,
// with a browser profile in a folder removed at the end.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareBrowserEnvironment();
    QApplication app(argc, argv);
    QTemporaryDir profileFolder;
    useBrowserProfileFolder(profileFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

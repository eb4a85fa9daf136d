// The engine's start-up flags: the sandbox and the renderer processes.

#include "platform_qt/browser_environment.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "platform/file_io.h"
#include "platform_qt/desktop_shell_opener.h"
#include "test_support.h"

TEST(BrowserEnvironment, the_sandbox_is_switched_off_only_as_root)
{
    const BrowserEnvironment user = browserEnvironmentFor(false);
    EXPECT_FALSE(user.sandboxOff);
    // No part of the sandbox (the network service's, say) goes off either.
    EXPECT_FALSE(user.chromiumFlags.toLower().contains("sandbox")) << user.chromiumFlags.constData();
    EXPECT_TRUE(browserEnvironmentFor(true).sandboxOff);
}

TEST(BrowserEnvironment, renderer_processes_are_capped_for_every_user)
{
    for (const bool root : {false, true})
        EXPECT_TRUE(browserEnvironmentFor(root).chromiumFlags.contains("--renderer-process-limit=")) << root;
}

TEST(BrowserEnvironment, programs_the_desktop_opener_starts_get_the_user_s_environment)
{
    // The engine's flags, the allocator's settings and the sandbox switch are
    // for the engine: a browser or spreadsheet the program opens for the
    // user must not run with them. A value the user gave himself stays.
    TemporaryFolder folder;
    const auto script = folder / "opener.sh";
    const auto out = folder / "environment.txt";
    ASSERT_TRUE(replaceFileBytes(script, "#!/bin/sh\nenv > '" + out.string() + ".part'\necho \"argument=$1\" >> '" +
                                             out.string() + ".part'\nmv '" + out.string() + ".part' '" +
                                             out.string() + "'\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    unsetenv("GLIBC_TUNABLES");
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--user-own-flag", 1);
    prepareBrowserEnvironment();
    // The engine, started from this process, gets them.
    EXPECT_NE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").indexOf("--renderer-process-limit=1"), -1);
    EXPECT_NE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").indexOf("--user-own-flag"), -1);
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("GLIBC_TUNABLES"));

    useDesktopOpenerProgram(QString::fromStdString(script.string()));
    desktopShellOpener().open("http://example.test/a?b=1");
    for (int i = 0; i < 100 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string environment = readFileBytes(out).value_or("");
    ASSERT_NE(environment, "") << "the opener did not run";
    EXPECT_NE(environment.find("argument=http://example.test/a?b=1\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("GLIBC_TUNABLES="), std::string::npos) << environment;
    EXPECT_EQ(environment.find("QTWEBENGINE_DISABLE_SANDBOX="), std::string::npos) << environment;
    EXPECT_EQ(environment.find("renderer-process-limit"), std::string::npos) << environment;
    EXPECT_NE(environment.find("QTWEBENGINE_CHROMIUM_FLAGS=--user-own-flag\n"), std::string::npos) << environment;
}

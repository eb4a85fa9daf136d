// The engine's start-up flags: the sandbox and the renderer processes.

#include "platform_qt/browser_environment.h"

#include <gtest/gtest.h>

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

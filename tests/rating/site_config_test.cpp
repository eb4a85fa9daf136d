#include "marketplace/site_config.h"

#include <gtest/gtest.h>

TEST(site_config, demo_bases_are_usable)
{
    const SiteConfig demo = demoSiteConfig(1234);
    EXPECT_EQ(demo.accountBase, "http://account.localhost:1234");
    for (const Text& base : {demo.accountBase, demo.shopBase, demo.chatBase})
        EXPECT_FALSE(siteBaseFault(base)) << base;
}

TEST(site_config, refuses_bases_that_would_join_into_broken_addresses)
{
    const char* bad[] = {"", "account.example.com", "://host", "http://", "http://host/", "http://host/path",
                         "http://host?x", "http://ho st", "ht tp://host", "file://host", "javascript://host",
                         "ftp://host", "data://host",
                         // a user name or password would go with every request
                         "http://u:p@host", "http://u@host", "http://@host",
                         // no such port
                         "http://host:0", "http://host:65536", "http://host:99999999999999999999", "http://host:",
                         "http://host:8a", "http://host:-1", "http://[::1]:70000", "http://[::1]x"};
    for (const char* base : bad)
        EXPECT_TRUE(siteBaseFault(base)) << base;
    for (const char* good : {"http://host", "https://a.b.c:8443", "http://127.0.0.1:80", "HTTPS://host",
                             "http://host:1", "http://host:65535", "http://[::1]:8080", "http://[::1]"})
        EXPECT_FALSE(siteBaseFault(good)) << good;
}

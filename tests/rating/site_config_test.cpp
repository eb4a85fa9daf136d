#include "rating/site_config.h"

#include <gtest/gtest.h>

TEST(site_config, demo_bases_are_usable)
{
    const SiteConfig demo = demoSiteConfig(1234);
    EXPECT_EQ(demo.accountBase, "http://account.localhost:1234");
    for (const Text& base : {demo.accountBase, demo.shopBase, demo.chatBase})
        EXPECT_FALSE(siteBaseProblem(base)) << base;
}

TEST(site_config, refuses_bases_that_would_join_into_broken_addresses)
{
    const char* bad[] = {"", "account.example.com", "://host", "http://", "http://host/", "http://host/path",
                         "http://host?x", "http://ho st", "ht tp://host", "file://host", "javascript://host",
                         "ftp://host", "data://host"};
    for (const char* base : bad)
        EXPECT_TRUE(siteBaseProblem(base)) << base;
    for (const char* good : {"http://host", "https://a.b.c:8443", "http://127.0.0.1:80", "HTTPS://host"})
        EXPECT_FALSE(siteBaseProblem(good)) << good;
}

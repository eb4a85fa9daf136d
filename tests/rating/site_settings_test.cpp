/*
 * Checks how loadSiteConfig settles the site bases from a settings file and a set of overrides. An
 * override beats the file's section, and the file beats the demo address. The result carries the
 * sites and an error text, which stays empty when the bases are usable.
 */
#include "marketplace/site_settings.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(site_settings, demo_addresses_by_default)
{
    TemporaryFolder folder;
    const auto result = loadSiteConfig(ProfileStore(folder / "sys.ini"), {});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.sites.accountBase, demoSiteConfig().accountBase);
    EXPECT_EQ(result.sites.chatBase, demoSiteConfig().chatBase);
}

TEST(site_settings, file_section_then_options_win)
{
    TemporaryFolder folder;
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(store.write(siteSection(), "accountBase", "http://a.file"));
    ASSERT_TRUE(store.write(siteSection(), "shopBase", "http://s.file"));
    SiteOverrides overrides;
    overrides.shopBase = "https://s.option";
    // Each base is settled on its own: accountBase comes from the file, shopBase is in both places
    // and the option wins, and chatBase is in neither, so the demo address stays.
    const auto result = loadSiteConfig(store, overrides);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.sites.accountBase, "http://a.file");
    EXPECT_EQ(result.sites.shopBase, "https://s.option");
    EXPECT_EQ(result.sites.chatBase, demoSiteConfig().chatBase);
}

TEST(site_settings, a_bad_base_is_an_error_naming_its_source)
{
    TemporaryFolder folder;
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(store.write(siteSection(), "chatBase", "chat.example"));
    auto result = loadSiteConfig(store, {});
    EXPECT_NE(result.error.find("chatBase"), std::string::npos) << result.error;

    SiteOverrides overrides;
    overrides.accountBase = "http://a.example/";
    // This store's file was never written, so the bad chatBase above cannot cause the error; only
    // the override can, and it is named by its command-line option.
    result = loadSiteConfig(ProfileStore(folder / "none.ini"), overrides);
    EXPECT_NE(result.error.find("--account-base"), std::string::npos) << result.error;
}

#include "site_settings.h"

#include "platform/encoding.h"
#include "platform/profile_file.h"

Text siteSection() { return "站点"_gbk; }

Text defaultTooFastAnswer() { return "评价太频繁"_gbk; }

Text storedTooFastAnswer(const ProfileStore& settings)
{
    const Text stored = settings.read(siteSection(), kTooFastAnswerKey);
    return stored.empty() ? defaultTooFastAnswer() : stored;
}

SiteConfig storedSiteBases(const ProfileStore& settings)
{
    SiteConfig bases = demoSiteConfig();
    // Pairs each field with its key through a member pointer, so one loop body serves all three.
    for (auto [field, key] : {std::pair{&SiteConfig::accountBase, kAccountBaseKey},
                              std::pair{&SiteConfig::shopBase, kShopBaseKey}, std::pair{&SiteConfig::chatBase, kChatBaseKey}}) {
        const Text stored = settings.read(siteSection(), key);
        if (!stored.empty())
            bases.*field = stored;
    }
    return bases;
}

SiteConfigResult loadSiteConfig(const ProfileStore& settings, const SiteOverrides& overrides)
{
    SiteConfigResult result{demoSiteConfig(), {}};
    // The bases of one state of the file, not each of another.
    const Text file = settings.contents();
    struct Base {
        Text SiteConfig::*field;
        const char* key;
        const char* option;
        const std::optional<Text>& override_;
    };
    const Base bases[] = {
        {&SiteConfig::accountBase, kAccountBaseKey, "--account-base", overrides.accountBase},
        {&SiteConfig::shopBase, kShopBaseKey, "--shop-base", overrides.shopBase},
        {&SiteConfig::chatBase, kChatBaseKey, "--chat-base", overrides.chatBase},
    };
    for (const Base& base : bases) {
        Text value;
        std::string source;
        if (base.override_) {
            value = *base.override_;
            source = std::string("选项 ") + base.option;
        } else {
            value = readProfileValue(file, siteSection(), base.key);
            source = settings.path().string() + " 的 [站点] " + std::string(base.key);
        }
        if (value.empty() && !base.override_)
            continue; // not configured: the demo address stands
        if (const auto fault = siteBaseFault(value)) {
            result.error = "站点地址“" + gbkToUtf8(value) + "”（" + source + "）" + gbkToUtf8(siteBaseFaultText(*fault));
            return result;
        }
        result.sites.*base.field = value;
    }
    return result;
}

/*
 * Ties the stored settings to fixed GBK keys in one profile section and goes through ProfileStore
 * to read and write them.
 */
#include "stored_settings.h"

#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "text/text_helpers.h"

Text storedSettingsSection() { return "设置"_gbk; }
Text ratingTextKey() { return "评价内容"_gbk; }
Text intervalKey() { return "时间间隔"_gbk; }
Text qqKey() { return "评价QQ"_gbk; }

StoredSettings readStoredSettings(const std::filesystem::path& file)
{
    const ProfileStore store(file);
    return {store.read(storedSettingsSection(), ratingTextKey()), store.read(storedSettingsSection(), intervalKey()),
            store.read(storedSettingsSection(), qqKey())};
}

void storeQqNumber(const std::filesystem::path& file, const Text& qq)
{
    // An empty number leaves the stored one as it was. The write's result is dropped, so callers
    // are not told of a failure.
    if (compareText(qq, "") != 0)
        (void)ProfileStore(file).write(storedSettingsSection(), qqKey(), squeezeText(qq));
}

#include "settings_handlers.h"

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

Text section() { return gbk("设置"); }
Text ratingTextKey() { return gbk("评价内容"); }
Text intervalKey() { return gbk("时间间隔"); }
Text qqKey() { return gbk("评价QQ"); }

Text readSetting(const SettingsControls& controls, const Text& key)
{
    return ProfileStore(controls.settingsFilePath()).read(section(), key);
}

} // namespace

std::filesystem::path defaultSettingsFilePath() { return programDirectory() / "sys.ini"; }

void loadSettings(SettingsControls& controls)
{
    controls.编辑框1.setText(readSetting(controls, ratingTextKey()));
    // An empty interval goes straight to the fallback: passing through ""
    // would make the box's change check complain on every first start.
    const Text interval = readSetting(controls, intervalKey());
    controls.编辑框3.setText(compareText(interval, "") == 0 ? Text("10") : interval);
    controls.编辑框4.setText(readSetting(controls, qqKey()));
}

void storeSetting(SettingsControls& controls, const Text& key, const Text& text)
{
    (void)ProfileStore(controls.settingsFilePath()).write(section(), key, squeezeText(text));
}

void onIntervalChanged(SettingsControls& controls)
{
    const double value = textToNumber(controls.编辑框3.text());
    if (value - kMinimumInterval < -0.0000001) {
        controls.messages.show(gbk("数字不要小于8"));
        controls.编辑框3.setText("10");
        return;
    }
    if (value > kMaximumInterval) {
        controls.messages.show(gbk("数字不要大于86400"));
        controls.编辑框3.setText("10");
        return;
    }
    storeSetting(controls, intervalKey(), controls.编辑框3.text());
}

void onQqBoxLostFocus(SettingsControls& controls)
{
    const Text qq = controls.编辑框4.text();
    if (compareText(qq, "") != 0)
        storeSetting(controls, qqKey(), qq);
}

void onSaveRatingTextClicked(SettingsControls& controls)
{
    storeSetting(controls, ratingTextKey(), controls.编辑框1.text());
    controls.messages.show(gbk("已经设置默认评价内容！"));
}

/*
 * Moves three settings between the window's boxes and one section of the settings file.
 * loadSettings fills the boxes at start-up; the handlers for the interval, the QQ number and the
 * rating text write back through storeSetting, one key at a time. They share writeProblemTold: a
 * failed write or a file that is not GBK sets it, which silences further reports until a write
 * succeeds. The path is asked for again at each access, so no handler keeps a copy of it.
 */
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

Text reasonOf(FileFailure failure)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a failure kind is added; None and Other share the general reason below.
    switch (failure) {
    case FileFailure::NotWritable:
        return gbk("设置文件是只读的，或者它所在的文件夹不能写入");
    case FileFailure::NotAFile:
        return gbk("设置文件的位置上是一个文件夹");
    case FileFailure::NoFolder:
        return gbk("设置文件所在的文件夹不存在");
    case FileFailure::NoSpace:
        return gbk("磁盘已满");
    case FileFailure::Unreadable:
        return gbk("设置文件无法读取，改写它会丢失其中的内容");
    case FileFailure::WrongEncoding:
        return gbk("设置文件不是 GBK 编码（它以 UTF-8 标记开头），为免混用两种编码没有改写它");
    case FileFailure::None:
    case FileFailure::Other:
        break;
    }
    return gbk("设置文件无法写入");
}

Text whereText(const SettingsControls& controls)
{
    return gbk("\r\n设置文件：") + utf8ToGbk(controls.settingsFilePath().string());
}

} // namespace

std::filesystem::path defaultSettingsFilePath() { return programDirectory() / "sys.ini"; }

void loadSettings(SettingsControls& controls)
{
    removeLeftoverTemporaries(controls.settingsFilePath());
    if (!ProfileStore(controls.settingsFilePath()).readsAsGbk()) {
        controls.messages.show(gbk("设置文件不是 GBK 编码（它以 UTF-8 标记开头），其中的设置没有读取，也不会被改写。") +
                               whereText(controls));
        // The user has just been told about this file, so a later write that fails on it shows no
        // second message.
        controls.writeProblemTold = true;
    }
    controls.编辑框1.setText(readSetting(controls, ratingTextKey()));
    // An empty interval goes straight to the fallback: passing through ""
    // would make the box's change check complain on every first start.
    const Text interval = readSetting(controls, intervalKey());
    controls.编辑框3.setText(compareText(interval, "") == 0 ? Text("10") : interval);
    controls.编辑框4.setText(readSetting(controls, qqKey()));
}

void storeSetting(SettingsControls& controls, const Text& key, const Text& text)
{
    // The file gets the result of squeezeText, while the box keeps its text as typed.
    const FileWrite written = ProfileStore(controls.settingsFilePath()).write(section(), key, squeezeText(text));
    if (written) {
        controls.writeProblemTold = false;
        return;
    }
    if (controls.writeProblemTold)
        return;
    controls.writeProblemTold = true;
    controls.messages.show(gbk("设置没有保存：") + reasonOf(written.failure) + gbk("。") + whereText(controls) +
                           gbk("\r\n本次运行照常使用框中的数值。"));
}

void onIntervalChanged(SettingsControls& controls)
{
    const double value = textToNumber(controls.编辑框3.text());
    // The small tolerance keeps rounding from refusing the minimum itself: 7.99999995 passes, 7.9
    // does not. The upper check has none, and exactly 86400 passes.
    if (value - kMinimumInterval < -0.0000001) {
        controls.messages.show(gbk("数字不要小于8"));
        // The replacement 10 lies within both limits, so if setting it runs this check again, it
        // passes and no second message follows.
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
    // An empty box leaves the stored number alone, so clearing the box does not erase it from the
    // file and the next load brings it back.
    const Text qq = controls.编辑框4.text();
    if (compareText(qq, "") != 0)
        storeSetting(controls, qqKey(), qq);
}

void onSaveRatingTextClicked(SettingsControls& controls)
{
    storeSetting(controls, ratingTextKey(), controls.编辑框1.text());
    controls.messages.show(gbk("已经设置默认评价内容！"));
}

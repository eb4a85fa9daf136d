#include "settings_handlers.h"

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "rating/run_inputs.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

Text reasonOf(FileFailure failure)
{
    switch (failure) {
    case FileFailure::NotWritable:
        return "设置文件是只读的，或者它所在的文件夹不能写入"_gbk;
    case FileFailure::NotAFile:
        return "设置文件的位置上是一个文件夹"_gbk;
    case FileFailure::NoFolder:
        return "设置文件所在的文件夹不存在"_gbk;
    case FileFailure::NoSpace:
        return "磁盘已满"_gbk;
    case FileFailure::Unreadable:
        return "设置文件无法读取，改写它会丢失其中的内容"_gbk;
    case FileFailure::WrongEncoding:
        return "设置文件不是 GBK 编码（它以 UTF-8 标记开头），为免混用两种编码没有改写它"_gbk;
    case FileFailure::Missing:
    case FileFailure::NotSynced:
    case FileFailure::Other:
        break;
    }
    return "设置文件无法写入"_gbk;
}

Text whereText(const SettingsControls& controls)
{
    return "\r\n设置文件："_gbk + utf8ToGbk(controls.settingsFilePath().string());
}

} // namespace

void loadSettings(SettingsControls& controls)
{
    struct Loading {
        explicit Loading(bool& flag) : flag_(flag) { flag_ = true; }
        ~Loading() { flag_ = false; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;
        bool& flag_;
    } loading(controls.loading);
    removeLeftoverTemporaries(controls.settingsFilePath());
    if (!ProfileStore(controls.settingsFilePath()).readsAsGbk()) {
        controls.messages.show("设置文件不是 GBK 编码（它以 UTF-8 标记开头），其中的设置没有读取，也不会被改写。"_gbk +
                               whereText(controls));
        controls.writeProblemTold = true;
    }
    // The boxes are filled from one state of the file, read once.
    const Text file = ProfileStore(controls.settingsFilePath()).contents();
    controls.ratingTextBox.setText(readProfileValue(file, storedSettingsSection(), ratingTextKey()));
    // An empty interval is the fallback, said nothing of; a stored one that
    // the check refuses is never used (it would only be refused at Start).
    const Text interval = readProfileValue(file, storedSettingsSection(), intervalKey());
    controls.acceptedInterval = "10";
    if (compareText(interval, "") != 0) {
        const auto checked = checkInterval(interval);
        if (!checked)
            controls.messages.show(intervalFaultMessage(checked.error()) + "\r\n设置文件中的时间间隔“"_gbk + interval +
                                   "”没有使用，本次使用10秒。"_gbk);
        else
            controls.acceptedInterval = interval;
    }
    controls.intervalBox.setText(controls.acceptedInterval);
    controls.qqBox.setText(readProfileValue(file, storedSettingsSection(), qqKey()));
}

void storeSetting(SettingsControls& controls, const Text& key, const Text& text)
{
    if (controls.loading)
        return;
    const FileResult<> written = ProfileStore(controls.settingsFilePath()).write(storedSettingsSection(), key, squeezeText(text));
    if (written) {
        controls.writeProblemTold = false;
        return;
    }
    if (controls.writeProblemTold)
        return;
    controls.writeProblemTold = true;
    controls.messages.show("设置没有保存："_gbk + reasonOf(written.error()) + "。"_gbk + whereText(controls) +
                           "\r\n本次运行照常使用框中的数值。"_gbk);
}

bool onIntervalBoxLeft(SettingsControls& controls)
{
    const Text typed = controls.intervalBox.text();
    if (typed == controls.acceptedInterval)
        return true; // left unchanged: nothing to check, store or say again
    const auto checked = checkInterval(typed);
    if (!checked) {
        // The box is put right before the message: the message box takes
        // the focus, and the box is left once more while it is up.
        controls.intervalBox.setText(controls.acceptedInterval);
        controls.messages.show(intervalFaultMessage(checked.error()));
        return false;
    }
    controls.acceptedInterval = typed;
    storeSetting(controls, intervalKey(), typed);
    return true;
}

void onQqBoxLostFocus(SettingsControls& controls)
{
    const Text qq = controls.qqBox.text();
    if (compareText(qq, "") != 0)
        storeSetting(controls, qqKey(), qq);
}

void storeTypedInputs(SettingsControls& controls)
{
    onQqBoxLostFocus(controls);
    if (!controls.ratingTextBox.text().empty())
        storeSetting(controls, ratingTextKey(), controls.ratingTextBox.text());
}

void onSaveRatingTextClicked(SettingsControls& controls)
{
    storeSetting(controls, ratingTextKey(), controls.ratingTextBox.text());
    controls.messages.show("已经设置默认评价内容！"_gbk);
}

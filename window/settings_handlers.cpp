/*
 * Keeps three edit boxes and their stored values in step. loadSettings reads the file once at
 * start-up and fills the boxes and the accepted texts. After that, each handler compares its box
 * with its accepted text, and a value that passes its check becomes the accepted one and goes to
 * storeSetting, the one function here that writes to the file. A refused value is replaced by the
 * accepted text. All of them share SettingsControls, whose two flags silence writes during loading
 * and repeated reports of a failed write.
 */
#include "settings_handlers.h"

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "rating/rating_texts.h"
#include "rating/run_inputs.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// Gives a clause without a full stop, because storeSetting adds the stop and the path after it.
// There is no default case, so a compiler that checks switches can point out a FileFailure value
// added later; the last three share the general sentence.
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

// Starts with a line break, so it can be appended straight to a finished sentence.
Text whereText(const SettingsControls& controls)
{
    return "\r\n设置文件："_gbk + utf8ToGbk(controls.settingsFilePath().string());
}

} // namespace

void loadSettings(SettingsControls& controls)
{
    // The destructor clears the flag on every way out, an exception included; left set, it would
    // make storeSetting drop every later change silently.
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
        // The user has just been told, so a refused write later on stays silent until one
        // succeeds.
        controls.writeProblemTold = true;
    }
    // The boxes are filled from one state of the file, read once.
    const Text file = ProfileStore(controls.settingsFilePath()).contents();
    // The accepted text is set before its box, so a handler that runs on the change finds the two
    // equal.
    controls.acceptedRatingText = readProfileValue(file, storedSettingsSection(), ratingTextKey());
    controls.ratingTextBox.setText(controls.acceptedRatingText);
    // An empty interval is the fallback, said nothing of; a stored one that
    // the check refuses is never used (it would only be refused at Start).
    const Text interval = readProfileValue(file, storedSettingsSection(), intervalKey());
    // Set before the check, so an empty or refused stored value both end as 10. A refused text
    // stays in the file: leaving the box at 10 counts as unchanged and writes nothing.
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
    controls.acceptedQq = readProfileValue(file, storedSettingsSection(), qqKey());
    controls.qqBox.setText(controls.acceptedQq);
}

void storeSetting(SettingsControls& controls, const Text& key, const Text& text)
{
    if (controls.loading)
        return;
    // The file gets the squeezed text while the accepted text may keep the typed form, so the two
    // can differ until the next load.
    const FileResult<> written = ProfileStore(controls.settingsFilePath()).write(storedSettingsSection(), key, squeezeText(text));
    if (written) {
        controls.writeProblemTold = false;
        return;
    }
    // With writes that go fail, fail, succeed, fail, the user sees two messages: for the first and
    // for the fourth.
    if (controls.writeProblemTold)
        return;
    // Set before the message: the message box takes the focus, and a box left because of that may
    // come back here.
    controls.writeProblemTold = true;
    controls.messages.show("设置没有保存："_gbk + reasonOf(written.error()) + "。"_gbk + whereText(controls) +
                           "\r\n本次运行照常使用框中的数值。"_gbk);
}

// False means that the typed value was refused, though the box already shows the accepted one
// again. With 10 accepted and a refused text typed, this call puts 10 back and returns false; a
// second call finds 10 equal to 10 and returns true without a message.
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
    // Accepted before it is stored, so a run uses the new interval even when the write fails.
    controls.acceptedInterval = typed;
    storeSetting(controls, intervalKey(), typed);
    return true;
}

void onQqBoxLostFocus(SettingsControls& controls)
{
    const Text qq = squeezeText(controls.qqBox.text());
    // Tested after squeezing, so a box holding only spaces counts as empty too; the accepted
    // number stays as it was.
    if (qq.empty())
        return;
    if (!isQqNumber(qq)) {
        controls.qqBox.setText(controls.acceptedQq);
        controls.messages.show(gbk("QQ号码只能填写数字！"));
        return;
    }
    // Spaces around the number go: the box shows what Start will send.
    if (controls.qqBox.text() != qq)
        controls.qqBox.setText(qq);
    // Nothing here skips an unchanged number, so one whose write failed is tried again the next
    // time the box is left.
    controls.acceptedQq = qq;
    storeSetting(controls, qqKey(), qq);
}

void onRatingTextBoxLeft(SettingsControls& controls)
{
    const Text typed = controls.ratingTextBox.text();
    if (typed == controls.acceptedRatingText || squeezeText(typed).empty())
        return;
    const RatingTextCheck checked = checkRatingText(controls.ratingTextBox.typedText());
    if (checked.fault != RatingTextCheck::Fault::None) {
        // Restored before the message, as for the interval: if the box is left again meanwhile,
        // the comparison above ends that call.
        controls.ratingTextBox.setText(controls.acceptedRatingText);
        controls.messages.show(concatText(gbk("评价内容"), checked.problem, gbk("，没有保存，恢复为上次保存的内容。")));
        return;
    }
    controls.acceptedRatingText = typed;
    storeSetting(controls, ratingTextKey(), typed);
}

// Leaves the boxes untouched, so a number typed with spaces is stored without them but still shown
// with them. The interval is not handled here; it reaches the file through onIntervalBoxLeft.
void storeTypedInputs(SettingsControls& controls)
{
    const Text qq = squeezeText(controls.qqBox.text());
    if (isQqNumber(qq) && qq != controls.acceptedQq) {
        controls.acceptedQq = qq;
        storeSetting(controls, qqKey(), qq);
    }
    const Text typed = controls.ratingTextBox.text();
    if (typed != controls.acceptedRatingText && !squeezeText(typed).empty() &&
        checkRatingText(controls.ratingTextBox.typedText()).fault == RatingTextCheck::Fault::None) {
        controls.acceptedRatingText = typed;
        storeSetting(controls, ratingTextKey(), typed);
    }
}

void onSaveRatingTextClicked(SettingsControls& controls)
{
    // Makes the next leaving of the box find no difference, so the same text is not stored twice.
    controls.acceptedRatingText = controls.ratingTextBox.text();
    storeSetting(controls, ratingTextKey(), controls.ratingTextBox.text());
    controls.messages.show("已经设置默认评价内容！"_gbk);
}

// The real window, offscreen, against the demo marketplace: its controls,
// its own handlers, and whole rating runs.

#include "program/instance_handover.h"
#include "program/profile_lock.h"
#include "window/main_window.h"
#include "rating/run_journal.h"
#include "window/rating_texts_dialog.h"
#include "window/schedule_dialog.h"
#include "window/help_window.h"
#include "window/window_title.h"
#include "history_view/history_window.h"
#include "history_view/all_accounts_history.h"
#include "platform/accounts.h"
#include "platform/stored_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QStyleOption>
#include <QTextDocument>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QDir>
#include <QLocalSocket>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineScriptCollection>
#include <future>
#include <gtest/gtest.h>

#include "demo/demo_marketplace.h"
#include "engine_test_support.h"
#include "notification_service.h"
#include "window_fixture.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/elided_label.h"
#include "platform_qt/window_font.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "rating/rating_texts.h"
#include "platform_qt/unicode_text.h"
#include "test_support.h"
#include "text/text_services.h"


// Runs before anything is clicked or typed, so each value checked here is the window's opening
// state. Later tests build on it: the interval of 10, for instance, is what a refused entry falls
// back to.
TEST_F(WindowFixture, opens_as_designed)
{
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("批量评价助手 V1.2（卖家买家都适用）"));
    EXPECT_TRUE(window->controls().startButton->isEnabled());
    EXPECT_FALSE(window->controls().stopButton->isEnabled());
    EXPECT_EQ(window->controls().intervalBox->text(), "10");
    EXPECT_EQ(window->controls().qqBox->text(), "");
    const char* names[] = {"分组框1", "分组框2", "分组框3", "分组框4", "标签1",  "标签2",  "标签3",
                           "标签4",  "标签5",  "标签6",  "标签7",  "标签8",  "标签9",  "标签10",
                           "编辑框1", "编辑框2", "编辑框3", "编辑框4", "按钮1",  "按钮2",  "按钮3",
                           "按钮4",  "按钮5",  "按钮6",  "按钮7",  "按钮8",  "选择框1", "单选框1",
                           "列表框1", "超级链接框1", "超级链接框2", "超级链接框3", "超级链接框6"};
    // The lookup searches the whole widget tree by object name and gives null when no widget has
    // it, so renaming a control's object fails here even if its caption stays the same.
    for (const char* name : names)
        EXPECT_NE(window->findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name; // object name = control name
    EXPECT_NE(window->controls().timer, nullptr);
    // The hidden browsers exist beyond the right edge, out of sight, and load pages.
    for (int number = 2; number <= 12; ++number) {
        BrowserControl* browser = window->browser(number);
        ASSERT_NE(browser, nullptr) << number;
        EXPECT_GE(browser->x(), window->width()) << number;
        // A browser with no view and no page must still have a nonzero native window number, so
        // the number cannot depend on a page having been loaded.
        EXPECT_NE(browser->nativeWindow(), 0u);
        // Only read, never shown: no view, and no page before a run needs one.
        EXPECT_EQ(browser->view(), nullptr) << number;
        EXPECT_EQ(browser->page(), nullptr) << number;
    }
    // Browser 1 differs from browsers 2 to 12: it has a page from the start, must not carry this
    // script, and already points at the marketplace's index address.
    EXPECT_TRUE(window->browser(1)->page()->scripts().find("bulkrate-no-layout").isEmpty());
    EXPECT_GE(window->controls().listDealsButton->x(), window->width());
    EXPECT_TRUE(window->browser(1)->page()->url().toString().endsWith("/cgi-bin/mypaipai/index"));
}

// Measures with font metrics instead of comparing pictures: the width of each text against the
// width its control leaves for it. A longer caption, a narrower control or a wider font can each
// make it fail.
TEST_F(WindowFixture, every_caption_fits_its_control_in_the_window_font)
{
    // Without such a font the widths would be those of substitute glyphs, and the comparison would
    // tell nothing about the layout.
    if (!hasSimplifiedChineseFont())
        GTEST_SKIP() << "no font for Simplified Chinese is installed";
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QTextDocument rich;
        // Passing through a document drops the markup, so the tags of a link do not count towards
        // its width.
        rich.setHtml(label->text()); // the hyperlinks are rich text
        const QString text = rich.toPlainText();
        // An ElidedLabel shortens its text to the room it has, so a text wider than the label is
        // allowed there. An empty label has nothing to measure.
        if (text.isEmpty() || qobject_cast<ElidedLabel*>(label) != nullptr)
            continue;
        const QFontMetrics metrics(label->font());
        const QString name = label->objectName();
        EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width())
            << name.toStdString() << " in " << label->font().toString().toStdString();
        // The tight rectangle covers the drawn glyphs only, without the font's line spacing, so a
        // low label passes as long as no stroke is cut off.
        EXPECT_LE(metrics.tightBoundingRect(text).height(), label->contentsRect().height()) << name.toStdString();
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The style, not the widget's own rectangle, knows how much room is left beside a frame, a
        // tick box or a radio circle. Each kind of button has its own sub-element for that, and a
        // button that is neither a push button nor a check box is measured as a radio button.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents = qobject_cast<QPushButton*>(button) ? QStyle::SE_PushButtonContents
                                            : qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                               : QStyle::SE_RadioButtonContents;
        const int room = button->style()->subElementRect(contents, &option, button).width();
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), room)
            << button->objectName().toStdString();
    }
}

TEST_F(WindowFixture, the_title_of_the_operating_box_sits_on_its_frame_above_the_qq_row)
{
    auto* box = window->controls().operateGroup;
    // Filled in by hand because the group box's own method for it is protected. The style computes
    // both rectangles from these fields, so text, line width, sub-controls and alignment have to
    // match what the box is painted with.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int qqRowTop = window->controls().qqBox->geometry().top();
    EXPECT_LT(frame.top(), qqRowTop);
    EXPECT_LE(title.bottom(), qqRowTop);
    // The middle of the title may lie up to 3 pixels from the frame line: with the frame at 10, a
    // title centred at 13 passes and one at 14 fails.
    EXPECT_LE(std::abs(title.center().y() - frame.top()), 3) << "title " << title.top() << ".." << title.bottom()
                                                             << ", frame line at " << frame.top();
}

TEST_F(WindowFixture, a_long_title_in_the_status_line_ends_in_an_ellipsis_with_the_whole_text_in_its_tooltip)
{
    auto* label = window->controls().statusLabel;
    ASSERT_NE(label, nullptr);
    const Text whole = G("正在评价:全新正品 儿童益智木质拼图 早教玩具 三到六岁 男孩女孩 生日礼物 包邮");
    // Set through the window's status wrapper, as a run does it. The wrapper must give back the
    // whole text even while the label draws a shortened one, since other tests compare status()
    // with full sentences.
    window->statusLabel().setText(whole);
    EXPECT_EQ(status(), whole);
    const QString shown = label->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // With the final ellipsis chopped off, what remains must be the beginning of the whole text,
    // so the cut is made at the end and nothing in the middle is dropped.
    EXPECT_TRUE(toQString(whole).startsWith(shown.chopped(1)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    // Sent straight to the label in place of a resting mouse, whose delay the test would otherwise
    // have to wait out.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), toQString(whole));

    window->statusLabel().setText(G("已停止"));
    EXPECT_EQ(label->shownText(), QString::fromUtf8("已停止"));
}

TEST_F(WindowFixture, buyer_box_and_about_messages)
{
    // The first click ticks the box and the second unticks it. Each gives one message, which fixes
    // the order: the buyer's text first, the seller's second.
    window->controls().buyerBox->click();
    window->controls().buyerBox->click();
    ASSERT_EQ(messages.size(), 2u);
    // The result must be exactly 1, so the sentence has to begin at that position of the message
    // and not merely occur somewhere in it.
    EXPECT_EQ(findText(messages[0], G("你选择‘我是买家’，将作为买家评价卖家！默认好评！\r\n")), 1);
    EXPECT_EQ(findText(messages[1], G("作为卖家评价买家！默认好评！\r\n")), 1);

    QLabel* credit = window->controls().titleLabel;
    // Both presses go to the same point and differ only in the button: the left one must leave the
    // count at 2, the right one must bring it to 3.
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), credit->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(credit, &left);
    EXPECT_EQ(messages.size(), 2u);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), credit->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(credit, &right);
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(WindowFixture, settings_handlers_are_bound_to_the_controls)
{
    const ProfileStore store(folder / "sys.ini");
    // 7 is below the minimum of 8, so leaving the box restores the 10 it opened with. Setting the
    // text alone must not raise a message, or a person typing 12 would be stopped at the 1.
    window->controls().intervalBox->setText("7");
    EXPECT_TRUE(messages.empty()); // checked when the box is left, not while it changes
    QTest::keyClick(window->controls().intervalBox, Qt::Key_Return);
    pumpEvents(50);
    EXPECT_EQ(window->controls().intervalBox->text(), "10");
    EXPECT_EQ(messages, std::vector<Text>{G("数字不要小于8")});
    window->controls().intervalBox->setText("12");
    QTest::keyClick(window->controls().intervalBox, Qt::Key_Return);
    pumpEvents(50);
    // Read through a separate store on the same file, which shows that the value reached the disk
    // and not just the control.
    EXPECT_EQ(store.read(G("设置"), G("时间间隔")), "12");

    // The focus event is sent by hand, so nothing depends on which window the platform has made
    // active. The blanks around the number must be gone from what is stored.
    window->controls().qqBox->setText(" 10001 ");
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(window->controls().qqBox, &focusOut);
    EXPECT_EQ(store.read(G("设置"), G("评价QQ")), "10001");

    // This is 2 to the power of 32, which becomes 0 when cut to 32 bits. It must be refused as too
    // large, not as too small, and the box goes back to 12, the last accepted value, instead of
    // the 10 it opened with.
    window->controls().intervalBox->setText("4294967296");
    QTest::keyClick(window->controls().intervalBox, Qt::Key_Return);
    pumpEvents(50);
    EXPECT_EQ(window->controls().intervalBox->text(), "12");
    EXPECT_EQ(messages.back(), G("数字不要大于86400"));
    EXPECT_EQ(store.read(G("设置"), G("时间间隔")), "12");

    // The line break is taken out when the text is stored, so the two lines come back joined as
    // one.
    window->settings().ratingTextBox.setText(G("很好\r\n谢谢"));
    window->controls().saveRatingTextButton->click();
    EXPECT_EQ(store.read(G("设置"), G("评价内容")), G("很好谢谢"));
    EXPECT_EQ(messages.back(), G("已经设置默认评价内容！"));
}

TEST_F(WindowFixture, start_refuses_a_rating_text_that_cannot_be_sent_and_the_counter_shows_its_bytes)
{
    auto* box = window->controls().ratingTextBox;
    auto* counter = box->findChild<QLabel*>(QStringLiteral("评价内容字节数"));
    ASSERT_NE(counter, nullptr);
    // A valid number is entered first, so that the refusals below can only come from the rating
    // text.
    QTest::keyClicks(window->controls().qqBox, QString::fromStdString(gbkToUtf8(marketplace.userUin())));
    const auto typeInto = [box](const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // One key event a character, as a keyboard or an input method sends it.
        for (int i = 0; i < text.size(); ++i) {
            // A character outside the basic plane takes two UTF-16 units, and both must go in one
            // key event. The emoji case has a size of 4 but sends 3 events: two Chinese
            // characters, then the pair, after which the index moves on by two.
            const int width = text[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, width), Qt::NoModifier);
            i += width - 1;
        }
    };
    // Clearing first lets each case compare the whole list, so a second, unexpected message fails
    // it too.
    const auto pressStart = [this] {
        messages.clear();
        QTest::mouseClick(window->controls().startButton, Qt::LeftButton);
    };
    // 112 characters of 2 bytes each make 224 bytes, 2 over the limit of 222.
    QString twoHundredAndTwentyFour;
    for (int i = 0; i < 112; ++i)
        twoHundredAndTwentyFour += QString::fromUtf8("好");
    // The emoji case counts 2 + 2 + 1 = 5 bytes: the character that cannot be sent adds one. It is
    // well under 222, so its refusal comes from the character and not from the length.
    const struct {
        const char* name;
        QString typed;
        const char* counted;
        const char* refusal;
    } cases[] = {
        {"an emoji", QString::fromUtf8("很好😀"), "已输入5/222字节",
         "评价内容有网站不能接受的字符（如表情符号）：U+1F600。请删去后再开始"},
        {"224 bytes, kept whole", twoHundredAndTwentyFour, "已输入224/222字节",
         "评价内容超过222字节（224字节）。一个汉字算2字节，请删减后再开始"},
        {"nothing", QString(), "已输入0/222字节", "评价内容是空的：请填写评价内容，或在“评价内容库...”（窗口的右键菜单）里填写几条"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeInto(c.typed);
        EXPECT_EQ(box->toPlainText(), c.typed); // nothing is cut
        EXPECT_EQ(counter->text(), QString::fromUtf8(c.counted));
        pressStart();
        EXPECT_EQ(messages, std::vector<Text>{G(c.refusal)});
        EXPECT_TRUE(window->controls().startButton->isEnabled());
        // The message alone is not enough: the refusal must come before a run begins, and the
        // start button must stay usable for the next try.
        EXPECT_FALSE(window->ratingRun().running());
    }
    typeInto(QString::fromUtf8("宝贝很好"));
    EXPECT_EQ(counter->text(), QString::fromUtf8("已输入8/222字节"));
    // The label above the box speaks of the limit the counter counts to, in its unit.
    EXPECT_EQ(window->controls().ratingTextHintLabel->text(), QString::fromUtf8("其次，这里填写评价内容（222字节）"));
    EXPECT_NE(window->controls().ratingTextHintLabel->toolTip().indexOf(QString::fromUtf8("一个汉字算2字节")), -1);
    pressStart();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(window->ratingRun().running());
    // The accepted text has started a real run, so it is stopped here and not left going when the
    // test ends.
    QTest::mouseClick(window->controls().stopButton, Qt::LeftButton);
}

TEST_F(WindowFixture, f1_the_context_menu_and_the_tray_menu_show_the_version_and_where_the_files_are)
{
    window->setBrowserDataFolder(folder / "browser");
    window->activateWindow();
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(messages.size(), 1u);
    const std::string about = gbkToUtf8(messages[0]);
    // The message is held in GBK while the paths and literals here are UTF-8, hence the conversion
    // before searching.
    for (const std::string& part : {std::string("1.2.0"), (folder / "sys.ini").string(), (folder / "history.csv").string(),
                                    (folder / "history-runs.csv").string(), std::string("沿用旧版的拼写"),
                                    (folder / "infomation.txt").string(), (folder / "browser").string()})
        EXPECT_NE(about.find(part), std::string::npos) << part << " in:\n" << about;
    const auto about_named = [](const QList<QAction*>& actions) {
        for (QAction* action : actions)
            if (action->text() == QString::fromUtf8("关于"))
                return action;
        // The cast gives both return statements the type QAction*. A bare nullptr would have a
        // type of its own, and the lambda's return type could not be deduced.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(about_named(window->actions()), nullptr);
    about_named(window->actions())->trigger();
    QAction* inTray = about_named(window->trayIcon().menu().actions());
    ASSERT_NE(inTray, nullptr);
    inTray->trigger();
    // Comparing the whole list proves two things at once: F1, the window's action and the tray's
    // action gave one message each, and all three texts are the same.
    EXPECT_EQ(messages, (std::vector<Text>{messages[0], messages[0], messages[0]}));
}

TEST_F(WindowFixture, a_whole_run_in_each_role_rates_every_pending_deal_once)
{
    // Both roles run in the same window, the seller first, so the second round also shows that a
    // finished run leaves the window ready for another. The deals are set anew each time.
    for (const bool buyer : {false, true}) {
        marketplace.setDeals(someDeals());
        const RatingRole role = buyer ? RatingRole::Buyer : RatingRole::Seller;
        // Copied before the run, because the run empties the marketplace's own list.
        const auto pendingBefore = marketplace.pendingDeals(role);
        ASSERT_EQ(rateAll(buyer), RunEnd::Completed) << "buyer " << buyer;
        EXPECT_EQ(status(), G("评价已经全部完成"));
        EXPECT_TRUE(marketplace.pendingDeals(role).empty());
        // The count covers this round alone, so in the second round no records of the first may be
        // left. Together with the check of one record for each deal, it leaves no room for a
        // record of an unknown deal.
        ASSERT_EQ(marketplace.records().size(), pendingBefore.size());
        for (const DemoDeal& deal : pendingBefore) {
            // Counted instead of stopping at the first match, so that a deal rated twice shows up
            // as 2.
            int seen = 0;
            for (const RatingRecord& record : marketplace.records()) {
                if (record.dealId != deal.dealId)
                    continue;
                ++seen;
                EXPECT_EQ(record.role, role);
                // The user is on the buyer's side in one round and on the seller's in the other,
                // so the two numbers change places.
                EXPECT_EQ(record.buyerUin, buyer ? marketplace.userUin() : deal.counterpartUin);
                EXPECT_EQ(record.sellerUin, buyer ? deal.counterpartUin : marketplace.userUin());
                EXPECT_EQ(record.level, 3);
                EXPECT_EQ(record.textGbk, G("宝贝很好 谢谢！"));
            }
            EXPECT_EQ(seen, 1) << deal.dealId;
        }
        EXPECT_TRUE(window->controls().startButton->isEnabled());
        EXPECT_FALSE(window->controls().stopButton->isEnabled());
    }
    EXPECT_NE(findText(*readFileBytes(folder / "infomation.txt"), "<DIV class=sideT>"), -1)
        << "the dump is the page as the browser writes it out";
    // Every rating browser let its page go once answered; the list browser keeps the last list.
    for (int number = 3; number <= 12; ++number)
        EXPECT_EQ(window->browser(number)->page(), nullptr) << number;
    EXPECT_NE(window->browser(2)->page(), nullptr);
    // Each run is journaled beside the history, newest first when read.
    const std::vector<RunJournalFields> runs = readRunJournal(folder / "history-runs.csv");
    // The buyer's run came second and is therefore runs[0]; the seller's is runs[1].
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& [run, role] : {std::pair{runs[0], "买家"}, std::pair{runs[1], "卖家"}}) {
        EXPECT_EQ(run[2], "窗口");
        EXPECT_EQ(run[3], role);
        EXPECT_EQ(run[4], run[5]) << "every rating sent was taken";
        // Without this, a run that sent nothing would pass the line above with 0 equal to 0.
        EXPECT_NE(run[4], "0");
        EXPECT_EQ(run[9], "评价已经全部完成");
        EXPECT_EQ(run[10], "0");
    }
}

TEST_F(WindowFixture, an_expired_session_stops_without_claiming_completion)
{
    DemoFaults faults;
    faults.sessionExpired = true;
    marketplace.setFaults(faults);
    // A page that is not a rating list holds no deals either. The run must tell this apart from an
    // empty list, or it would report everything as done while nothing was rated.
    EXPECT_EQ(rateAll(false, 30), RunEnd::NotARatingList);
    EXPECT_EQ(status(), G("未取得评价列表，已停止"));
    EXPECT_TRUE(marketplace.records().empty());
}

TEST_F(WindowFixture, stop_during_a_pass_sends_no_further_rating)
{
    std::vector<DemoDeal> many;
    // Nine deals leave seven unrated when the stop comes at the second, so a run that went on
    // would have plenty left to send.
    for (int i = 0; i < 9; ++i)
        many.push_back({"500" + std::to_string(i), G("商品"), RatingRole::Seller, "2050" + std::to_string(i), "n", "1"});
    marketplace.setDeals(many);
    // Stop as soon as the second rating is on its way.
    int ratingLines = 0;
    window->logBox().onAppended = [&](const Text& line) {
        // The counter goes up only for rating lines, since the right side of && is skipped for
        // others, and it equals 2 just once, so one click is scheduled. The timer lets the log
        // call return first; the click then comes from the event loop, as a person's would.
        if (findText(line, G(" 评价：")) > 0 && ++ratingLines == 2)
            QTimer::singleShot(100, window->controls().stopButton, &QPushButton::click);
    };
    EXPECT_EQ(rateAll(false, 30), RunEnd::Stopped);
    // Three more seconds of events give any timer or page still pending the chance to send a
    // further rating, which the counts below would show.
    pumpEvents(3000);
    EXPECT_EQ(ratingLines, 2);
    EXPECT_EQ(marketplace.records().size(), 2u); // both sent before the stop, none after
    EXPECT_EQ(status(), G("已停止"));
    EXPECT_TRUE(window->controls().startButton->isEnabled());
}

TEST_F(WindowFixture, the_title_shows_a_pass_s_progress_and_then_the_window_s_own_title)
{
    const QString own = window->windowTitle();
    window->showPassProgress(5, 40);
    EXPECT_EQ(window->windowTitle().toStdString(), "批量评价助手 - 正在评价 5/40");
    EXPECT_EQ(window->trayIcon().toolTip().toStdString(), "批量评价助手 - 正在评价 5/40");
    // 0 of 0 marks the end of a pass and puts the window's own title back.
    window->showPassProgress(0, 0);
    EXPECT_EQ(window->windowTitle(), own);
}

TEST_F(WindowFixture, the_tray_menu_stops_a_run_only_while_one_is_on)
{
    QMenu& menu = window->trayIcon().menu();
    QStringList texts;
    QAction* stop = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->text() == QString::fromUtf8("停止"))
            stop = action;
    }
    // The separators are skipped above, so this fixes the entries and their order, not how they
    // are grouped.
    EXPECT_EQ(texts.join('|').toStdString(), "打开窗口|打开评价记录|定时评价...|停止|关于|退出");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());

    marketplace.setDeals(someDeals());
    bool enabledDuringTheRun = false;
    // Fires while rateAll below is handling events, so the run must still be going after two
    // seconds. The state is read before triggering, because stopping disables the action again.
    QTimer::singleShot(2000, window.get(), [&] {
        enabledDuringTheRun = stop->isEnabled();
        stop->trigger();
    });
    EXPECT_EQ(rateAll(false, 30), RunEnd::Stopped);
    // Checked apart from the result: triggering a disabled action does nothing, so this tells a
    // disabled entry from one that is enabled but fails to stop the run.
    EXPECT_TRUE(enabledDuringTheRun);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(status(), G("已停止"));
}

TEST_F(WindowFixture, a_run_that_ends_while_another_window_is_active_tells_the_desktop)
{
    if (!dbusDaemonInstalled())
        GTEST_SKIP() << kNoDbusDaemon;
    // A session bus of the test's own, with its own notification service, so the result does not
    // depend on the desktop the tests run under and no notification pops up there.
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    NotificationService service;
    ASSERT_TRUE(service.serveOn(bus.address()));
    // The window gets a connection of its own to the private bus, so the notification really
    // travels over the bus to the service.
    window->runView().useNotifier(DesktopNotifier(QStringLiteral("bulkrate"), QStringLiteral("bulkrate"),
                                        QStringLiteral("bulkrate"),
                                        QDBusConnection::connectToBus(bus.address(), QStringLiteral("window"))));
    // The user is in another window while the run goes on.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    // Checked before the run, because the notification is expected only while the window is not
    // the active one. If the activation had not moved, a failure below would point to the wrong
    // cause.
    ASSERT_FALSE(window->isActiveWindow());

    DemoFaults faults;
    faults.sessionExpired = true;
    marketplace.setFaults(faults);
    EXPECT_EQ(rateAll(false, 30), RunEnd::NotARatingList);
    // The notification arrives over the bus after the run has ended, so it has to be waited for
    // before counting. Exactly one is expected, with the reason as its title and the advice and
    // summary in its body.
    service.waitForOne();
    ASSERT_EQ(service.received.size(), 1u);
    EXPECT_EQ(service.received[0].title.toStdString(), "未取得评价列表，已停止");
    EXPECT_NE(service.received[0].body.toStdString().find("重新登录"), std::string::npos);
    EXPECT_NE(service.received[0].body.toStdString().find("本次评价结束"), std::string::npos);
}

TEST_F(WindowFixture, the_rating_texts_dialog_refuses_lines_beyond_the_box_by_number_and_stores_the_rest)
{
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(writeRatingTexts(store, {G("旧的一条")}));
    // The dialog reads the stored texts when it is made, so they have to be written before this
    // line.
    RatingTextsDialog dialog(folder / "sys.ini", window.get());
    EXPECT_EQ(dialog.lines()->toPlainText(), QString::fromUtf8("旧的一条\n"));

    // 112 Chinese characters are 224 bytes in GBK: one line too long.
    QString tooLong;
    for (int i = 0; i < 112; ++i)
        tooLong += QString::fromUtf8("好");
    dialog.lines()->setPlainText(QString::fromUtf8("很好\n") + tooLong + QString::fromUtf8("\n谢谢"));
    dialog.tryAccept();
    EXPECT_NE(dialog.problems()->text().indexOf(QString::fromUtf8("第2行超过222字节（224字节）")), -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(readRatingTexts(store), std::vector<Text>{G("旧的一条")});

    // The empty line in the middle and the one after the last break are dropped without complaint,
    // so four lines give two texts.
    dialog.lines()->setPlainText(QString::fromUtf8("很好\n\n谢谢\n"));
    dialog.tryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readRatingTexts(store), (std::vector<Text>{G("很好"), G("谢谢")}));
}

TEST_F(WindowFixture, a_second_start_on_the_same_browser_data_brings_the_window_forward)
{
    const QString browserData = QString::fromStdString((folder / "browser").string());
    // The second argument says whether this instance has a window to show. It decides between the
    // answers WindowShown here and Headless further down.
    HandoverServer server(browserData, true);
    ASSERT_TRUE(server.listening());
    QObject::connect(&server, &HandoverServer::windowRequested, window.get(), &MainWindow::showInFront);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // The second start asks from a process of its own; here, a thread.
    std::future<HandoverAnswer> answer =
        std::async(std::launch::async, [browserData] { return askRunningInstance(browserData, 10000); });
    // Asks without waiting whether the answer is there and handles events in between; waiting on
    // the future itself would stop the event loop the server needs.
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(answer.get(), HandoverAnswer::WindowShown);
    EXPECT_FALSE(window->isMinimized());

    // A headless instance has no window to show: the second start is told so.
    HandoverServer headless(QString::fromStdString((folder / "other").string()), false);
    answer = std::async(std::launch::async, [this] {
        return askRunningInstance(QString::fromStdString((folder / "other").string()), 10000);
    });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(answer.get(), HandoverAnswer::Headless);
    // Nobody serves this folder, so the call may run in this thread: no event loop has to answer
    // it, and it gives up after 300 ms.
    EXPECT_EQ(askRunningInstance(QString::fromStdString((folder / "nobody").string()), 300), HandoverAnswer::NoAnswer);
}

// What a connection to the channel came to, seen from a client thread.
struct ChannelVisit {
    QByteArray answer;
    // True when the connection was gone before the client's own waiting time ran out; false when
    // the client gave up first.
    bool droppedByServer = false;
    qint64 waitedMs = 0;
};

// Connects to `name`, writes `request`, and waits up to `waitMs` for an
// answer or the server's hang-up, pumping the window's loop meanwhile.
ChannelVisit visitChannel(const QString& name, const QByteArray& request, int waitMs)
{
    std::future<ChannelVisit> visit = std::async(std::launch::async, [name, request, waitMs] {
        ChannelVisit seen;
        QElapsedTimer clock;
        clock.start();
        QLocalSocket socket;
        socket.connectToServer(name);
        // A failed connection returns the default values: no answer, not dropped, 0 ms waited. The
        // callers' first checks fail on these instead of hanging.
        if (!socket.waitForConnected(2000))
            return seen;
        if (!request.isEmpty()) {
            socket.write(request);
            socket.waitForBytesWritten(2000);
        }
        // Goes on after an answer too, until the server hangs up or the time is over. Reading in
        // slices of 100 ms lets the loop look at the clock regularly even when the peer is silent.
        while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < waitMs) {
            if (socket.waitForReadyRead(100))
                seen.answer += socket.readAll();
        }
        // Takes whatever arrived together with the hang-up, which the loop may have left unread
        // when it ended on the closed connection.
        seen.answer += socket.readAll();
        seen.droppedByServer = socket.state() != QLocalSocket::ConnectedState;
        seen.waitedMs = clock.elapsed();
        return seen;
    });
    while (visit.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return visit.get();
}

// Sets an environment variable for the scope, and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    // Whether the variable existed is kept separately, because an unset variable and one set to an
    // empty value both read as empty. One that was unset is removed again.
    ~ScopedEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST_F(WindowFixture, the_hand_over_channel_is_the_users_own_and_answers_only_a_short_request_in_time)
{
    const QString browserData = QString::fromStdString((folder / "browser").string());
    const auto runtime = folder / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    {
        // A runtime folder others may enter is not the user's own.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
        // Lives only in this inner block, so the variable is back to its former value before the
        // next object sets it with the folder's rights corrected.
        const ScopedEnvironment environment("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(runtime.string())));
        EXPECT_TRUE(handoverNameFor(browserData).startsWith(QDir::tempPath() + QLatin1Char('/')));
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    }
    const ScopedEnvironment environment("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(runtime.string())));
    const QString name = handoverNameFor(browserData);
    EXPECT_TRUE(name.startsWith(QString::fromStdString(runtime.string()) + QLatin1Char('/'))) << name.toStdString();
    HandoverServer server(browserData, true);
    ASSERT_TRUE(server.listening()) << server.problem().toStdString();
    // The channel is a real file under the runtime folder, so the folder's rights decide who can
    // reach it.
    EXPECT_TRUE(std::filesystem::exists(name.toStdString()));

    const ChannelVisit asked = visitChannel(name, "show\n", 5000);
    EXPECT_EQ(asked.answer, "shown\n");
    // A request line past its bound, and a peer that says nothing, are hung up on unanswered.
    const ChannelVisit flooded = visitChannel(name, QByteArray(kLongestHandoverRequest + 100, 'x'), 5000);
    EXPECT_TRUE(flooded.droppedByServer);
    EXPECT_TRUE(flooded.answer.isEmpty());
    EXPECT_LT(flooded.waitedMs, 4000);
    // The client waits 5 seconds longer than the server's idle limit, so a closed connection can
    // only be the server's doing. The check below allows the hang-up to come up to half a second
    // early.
    const ChannelVisit silent = visitChannel(name, {}, kHandoverIdleMs + 5000);
    EXPECT_TRUE(silent.droppedByServer);
    EXPECT_GE(silent.waitedMs, kHandoverIdleMs - 500);

    // A channel that cannot be made says why; the program goes on without it.
    const std::string tooLong = (runtime / std::string(120, 'r')).string();
    std::filesystem::create_directories(tooLong);
    std::filesystem::permissions(tooLong, std::filesystem::perms::owner_all);
    // Set while the earlier object is still alive. They are destroyed in reverse order, so the
    // value this one found is put back first and the value from before the test last.
    const ScopedEnvironment unusable("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(tooLong)));
    HandoverServer without(browserData, true);
    EXPECT_FALSE(without.listening());
    EXPECT_TRUE(without.problem().contains(QString::fromStdString(tooLong))) << without.problem().toStdString();
}

TEST_F(WindowFixture, the_log_box_keeps_its_latest_lines_only)
{
    for (int i = 1; i <= kLogLinesKept + 100; ++i)
        window->logBox().appendText("line " + std::to_string(i) + "\r\n");
    const QString shown = window->controls().logBox->toPlainText();
    // Each line ends in one break and the box shows CR LF as a single one, so the number of breaks
    // equals the number of lines.
    EXPECT_EQ(shown.count(QLatin1Char('\n')), kLogLinesKept);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("line 101\n")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("line %1\n").arg(kLogLinesKept + 100)));
}

TEST_F(WindowFixture, the_rating_texts_dialog_says_nothing_was_saved_and_names_emoji)
{
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(writeRatingTexts(store, {G("旧的一条")}));
    RatingTextsDialog dialog(folder / "sys.ini", window.get());
    dialog.lines()->setPlainText(QString::fromUtf8("很好\n笑脸😀\n"));
    dialog.tryAccept();
    const QString told = dialog.problems()->text();
    EXPECT_NE(told.indexOf(QString::fromUtf8("没有保存任何内容")), -1) << told.toStdString();
    EXPECT_NE(told.indexOf(QString::fromUtf8("第2行有网站不能接受的字符（如表情符号）：😀（U+1F600）")), -1)
        << told.toStdString();
    // The message is for people who know nothing of encodings, so it must name the character and
    // not the character set.
    EXPECT_EQ(told.indexOf(QStringLiteral("GBK")), -1);
    EXPECT_EQ(readRatingTexts(store), std::vector<Text>{G("旧的一条")});
}

TEST_F(WindowFixture, a_lock_held_on_another_host_is_taken_over_only_when_asked_to)
{
    const QString browserData = QString::fromStdString((folder / "locked").string());
    std::filesystem::create_directories(folder / "locked");
    // Stands in for a lock left by another computer. The first line comes back below as the
    // owner's process number and the third as its host name.
    ASSERT_TRUE(replaceFileBytes(folder / "locked" / "bulkrate.lock", "4242\nbulkrate\nold-name-of-this-pc\n"));
    // The plain attempt must leave the lock alone and report its owner, so that the user can be
    // asked before anything is taken over.
    const ProfileLockAttempt refused = takeProfileLock(browserData);
    EXPECT_EQ(refused.outcome, ProfileLockAttempt::Outcome::HeldOnAnotherHost);
    EXPECT_EQ(refused.ownerHost, QStringLiteral("old-name-of-this-pc"));
    EXPECT_EQ(refused.ownerPid, 4242);
    const ProfileLockAttempt taken = takeOverProfileLock(browserData);
    EXPECT_EQ(taken.outcome, ProfileLockAttempt::Outcome::Taken);
    // Held now in this computer's name: a second start is told of this one.
    EXPECT_EQ(takeProfileLock(browserData).outcome, ProfileLockAttempt::Outcome::HeldByAnother);
}

// A person types the QQ number and a rating text and goes straight to
// 定时评价... without pressing 保存评价内容: the schedule runs what they typed.
TEST_F(WindowFixture, the_schedule_dialog_takes_what_is_typed_in_the_window)
{
    window->controls().qqBox->setFocus();
    // Typed as key events and not set as text, so the window gets the same signals as from a
    // person, and no save button is pressed.
    QTest::keyClicks(window->controls().qqBox, QStringLiteral("10001"));
    window->controls().ratingTextBox->setFocus();
    QTest::keyClicks(window->controls().ratingTextBox, QStringLiteral("good,thanks"));
    window->openSchedule();
    // The dialog is looked up right after openSchedule, so that call has to return while the
    // dialog is still open. A blocking dialog would leave the test waiting for somebody to close
    // it.
    auto* dialog = window->findChild<ScheduleDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->summary()->text().indexOf(QString::fromUtf8("QQ号码10001，评价内容“good,thanks”")), -1)
        << dialog->summary()->text().toStdString();
    dialog->reject();
    const ProfileStore settings(folder / "sys.ini");
    // The dialog was dismissed, yet the typed text is in the settings file, the place a scheduled
    // run can read it from.
    EXPECT_EQ(settings.read(storedSettingsSection(), ratingTextKey()), "good,thanks");
}

// "使用说明" is the only help in sight: a click opens the program's own
// help in Chinese, with nothing handed to an outside browser.
TEST_F(WindowFixture, the_help_link_opens_the_programs_own_help)
{
    QLabel* link = window->controls().helpLink;
    // The width of the first two of the four linked characters is the middle of the words. The
    // click has to land on the text itself, because a rich-text label follows a link only when the
    // link is hit.
    const QPoint onTheWords(link->fontMetrics().horizontalAdvance(QString::fromUtf8("使用")), link->height() / 2);
    QTest::mouseClick(link, Qt::LeftButton, {}, onTheWords);
    auto* help = window->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const std::string text = help->toPlainText().toStdString();
    // Several of these are the very status texts a run ends with, so a user can look up the
    // sentence seen in the window. Rewording a status means changing the help as well.
    for (const char* part : {"第一次使用", "我是买家", "评价已经全部完成", "未取得评价列表，已停止", "登录已失效，已停止", "history.csv", "定时评价",
                             "多个账号"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Pictures are written only when the variable names a folder; an ordinary run skips this and
    // the similar blocks further down.
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(help->grab().save(QString::fromUtf8(shots) + "/help-window.png"));
    }
}

// The "账号" menu lists the accounts with their QQ numbers and the window's
// own ticked; choosing another asks for that account's window, and the
// titles name the account.
TEST_F(WindowFixture, the_account_menu_lists_the_accounts_and_switches_to_another)
{
    const auto data = folder / "data";
    ASSERT_TRUE(addAccount("店铺A", data));
    ASSERT_TRUE(addAccount("店铺B", data));
    // Only the second shop gets a number, so the menu below must show one entry with a QQ number
    // and two without.
    storeQqNumber(data / "accounts" / "店铺B" / "sys.ini", "20002");
    const AccountFiles defaults{std::string(kDefaultAccountName), data, data / "sys.ini", data / "browser",
                                data / "history.csv"};
    window->useAccounts("店铺A", data, defaults);
    EXPECT_TRUE(window->windowTitle().endsWith(QString::fromUtf8(" - 账号：店铺A"))) << window->windowTitle().toStdString();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("accountMenu"));
    ASSERT_NE(menu, nullptr);
    // Unlike exec, popup returns at once, so the test can go on to read and click the open menu.
    // The wait that follows makes sure it is on screen before it is clicked.
    menu->popup(window->mapToGlobal(QPoint(20, 20))); // as the context menu opens it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QStringList entries;
    QAction* other = nullptr;
    for (QAction* action : menu->actions()) {
        entries << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
        if (action->text().startsWith(QString::fromUtf8("店铺B")))
            other = action;
    }
    // Only the first three entries are compared, so the menu may have further ones after the
    // accounts.
    EXPECT_EQ(entries.mid(0, 3).join('|').toStdString(), "默认|店铺A*|店铺B（QQ 20002）");
    ASSERT_NE(other, nullptr);
    QString asked;
    QObject::connect(window.get(), &MainWindow::accountSwitchRequested, [&asked](const QString& account) { asked = account; });
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(menu->grab().save(QString::fromUtf8(shots) + "/account-menu.png"));
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(other).center());
    // The request may be sent a little after the click, so the test handles events for up to 2
    // seconds until it arrives. It must carry the bare account name, without the QQ number shown
    // in the entry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 2000));
    EXPECT_EQ(asked.toStdString(), "店铺B");

    // The history window shows this account's records, and on a tab of its
    // own every account's, the account as a column, newest first.
    const std::string header = "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";
    ASSERT_TRUE(replaceFileBytes(data / "accounts" / "店铺B" / "history.csv",
                                 header + "2024-05-02 10:00:00,卖家,2002,伞,21,好,已接受\r\n"));
    // The current account's records come from the window's own history file, not from a folder
    // under the accounts. They must still be listed under 店铺A, the account the window was told it
    // is.
    ASSERT_TRUE(replaceFileBytes(folder / "history.csv", header + "2024-05-01 10:00:00,卖家,1001,鞋,22,好,已提交\r\n"));
    window->openRatingHistory();
    HistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->tabs().count(), 3);
    EXPECT_EQ(history->tabs().tabText(2).toStdString(), "全部账号");
    history->tabs().setCurrentIndex(2);
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        // Lets the newly chosen tab be laid out and painted before the picture is taken.
        QApplication::processEvents();
        EXPECT_TRUE(history->grab().save(QString::fromUtf8(shots) + "/history-all-accounts.png"));
    }
    const AllAccountsHistory& all = *history->allAccounts();
    ASSERT_EQ(all.rowCount(), 2);
    EXPECT_EQ(all.headerData(0, Qt::Horizontal).toString().toStdString(), "账号");
    EXPECT_EQ(all.data(all.index(0, 0)).toString().toStdString(), "店铺B");
    // The account column in front moves the others by one: the deal number is field 2 in the file
    // and column 3 here. Deal 2002 is a day later than 1001, so it comes first.
    EXPECT_EQ(all.data(all.index(0, 3)).toString().toStdString(), "2002");
    EXPECT_EQ(all.data(all.index(1, 0)).toString().toStdString(), "店铺A");
    // The account's name in titles is set by a free function and not held by this window, so it is
    // cleared here. Otherwise later tests in the same process could find it in the titles they
    // compare.
    nameAccountInTitles({});
}

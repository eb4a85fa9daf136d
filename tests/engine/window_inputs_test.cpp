// What a person does in the real window, with real keys and mouse clicks:
// the interval box, a run's read-only boxes and the focus at its end,
// closing during a run, the window's size, the list of rating texts, and
// the visible browser after a run.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

#include "window/rating_texts_dialog.h"
#include "window/rating_text_counter.h"
#include "platform_qt/elided_label.h"
#include <QTextDocument>
#include "engine_test_support.h"
#include "typing.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "window_fixture.h"

namespace {

bool waitFor(const std::function<bool()>& condition, int ms = 15000)
{
    for (int waited = 0; waited < ms && !condition(); waited += 50)
        pumpEvents(50);
    return condition();
}

class WindowInputs : public WindowFixture {
protected:
    void activate()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Clicks into the interval box, selects its text and types `text`.
    void typeInterval(const QString& text)
    {
        QLineEdit* box = window->controls().intervalBox;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    Text storedInterval() const { return ProfileStore(folder / "sys.ini").read(G("设置"), G("时间间隔")); }
    // Types the QQ number and presses Start; the demo holds `deals` deals.
    void startARun(int deals = 12)
    {
        std::vector<DemoDeal> many;
        for (int i = 0; i < deals; ++i)
            many.push_back({"800" + std::to_string(i), G("商品"), RatingRole::Seller, "2080" + std::to_string(i), "n", "1"});
        marketplace.setDeals(many);
        QTest::keyClicks(window->controls().qqBox, toQString(marketplace.userUin()));
        QTest::keyClicks(window->controls().ratingTextBox, QStringLiteral("good"));
        QTest::mouseClick(window->controls().startButton, Qt::LeftButton);
        ASSERT_TRUE(window->ratingRun().running()) << gbkToUtf8(messages.empty() ? Text() : messages.back());
    }
    // The colour the box is painted with, a little inside its frame.
    QColor paintedInside(QWidget* box) { return box->grab().toImage().pixelColor(box->width() - 6, box->height() / 2); }
    // Answers the question that closing the window asks, with the button
    // of that caption, once it shows; what it asked.
    QString answerTheQuestionWith(const char* captionUtf8, const std::function<void()>& ask)
    {
        QString asked;
        QTimer::singleShot(300, window.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QString::fromUtf8(captionUtf8))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        ask();
        return asked;
    }
};

} // namespace

TEST_F(WindowInputs, the_interval_is_checked_when_the_box_is_left_or_enter_is_pressed_never_per_keystroke)
{
    activate();
    typeInterval(QStringLiteral("20"));
    EXPECT_TRUE(messages.empty()) << gbkToUtf8(messages.front());
    EXPECT_EQ(window->controls().intervalBox->text(), "20");
    QTest::keyClick(window->controls().intervalBox, Qt::Key_Return);
    pumpEvents(50);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(storedInterval(), "20");

    // Too large says so, and the box shows the value in effect again.
    typeInterval(QStringLiteral("100000"));
    EXPECT_TRUE(messages.empty());
    QTest::mouseClick(window->controls().qqBox, Qt::LeftButton); // leaves the box
    pumpEvents(50);
    EXPECT_EQ(messages, std::vector<Text>{G("数字不要大于86400")});
    EXPECT_EQ(window->controls().intervalBox->text(), "20");
    EXPECT_EQ(storedInterval(), "20");

    // A half-typed value and Start: said once, and no run.
    messages.clear();
    QTest::keyClicks(window->controls().qqBox, toQString(marketplace.userUin()));
    typeInterval(QStringLiteral("5"));
    QTest::mouseClick(window->controls().startButton, Qt::LeftButton);
    pumpEvents(200);
    EXPECT_EQ(messages, std::vector<Text>{G("数字不要小于8")});
    EXPECT_FALSE(window->ratingRun().running());
    EXPECT_EQ(window->controls().intervalBox->text(), "20");
    EXPECT_EQ(storedInterval(), "20");
}

TEST_F(WindowInputs, boxes_read_only_during_a_run_look_it_and_the_end_leaves_the_focus_off_the_interval_box)
{
    activate();
    const QColor editable = paintedInside(window->controls().ratingTextBox);
    startARun();
    for (QWidget* box : {static_cast<QWidget*>(window->controls().ratingTextBox),
                         static_cast<QWidget*>(window->controls().qqBox)}) {
        EXPECT_NE(paintedInside(box), editable) << box->objectName().toStdString();
        EXPECT_EQ(paintedInside(box), window->palette().color(QPalette::Window)) << box->objectName().toStdString();
    }
    pumpEvents(1500);
    QTest::mouseClick(window->controls().stopButton, Qt::LeftButton);
    ASSERT_FALSE(window->ratingRun().running());
    EXPECT_NE(QApplication::focusWidget(), window->controls().intervalBox);
    EXPECT_EQ(window->controls().intervalBox->selectedText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), window->controls().startButton);
    EXPECT_EQ(paintedInside(window->controls().ratingTextBox), editable);
}

TEST_F(WindowInputs, closing_during_a_run_asks_first_and_the_tray_can_quit)
{
    activate();
    startARun();
    const QString asked = answerTheQuestionWith("继续评价", [&] { window->close(); });
    EXPECT_NE(asked.indexOf(QString::fromUtf8("正在评价，确定要停止并退出吗？")), -1) << asked.toStdString();
    EXPECT_NE(asked.indexOf(QString::fromUtf8("结果未知")), -1) << asked.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ratingRun().running());

    // The question's title follows the run's progress while it is asked.
    QString followed;
    QTimer::singleShot(300, window.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        window->setWindowTitle(QString::fromUtf8("批量评价助手 - 正在评价 7/9"));
        followed = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QString::fromUtf8("继续评价"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    window->close();
    EXPECT_EQ(followed.toStdString(), "批量评价助手 - 正在评价 7/9");

    QAction* quit = nullptr;
    for (QAction* action : window->trayIcon().menu().actions())
        if (action->text() == QString::fromUtf8("退出"))
            quit = action;
    ASSERT_NE(quit, nullptr);
    answerTheQuestionWith("停止并退出", [&] { quit->trigger(); });
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->ratingRun().running());
    EXPECT_EQ(status(), G("已停止"));

    // Without a run, closing asks nothing.
    window->show();
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowInputs, the_window_is_resizable_opens_within_the_screen_and_its_browser_and_log_grow)
{
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    const QRect available = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), available.width());
    EXPECT_LE(window->frameGeometry().height(), available.height());
    EXPECT_EQ(openingClientSize(QRect(0, 0, 1920, 1080), QMargins(4, 30, 4, 4)), QSize(kClientWidth, kClientHeight));
    // A 1600 x 1000 screen at a scale of 2, a panel along its bottom.
    EXPECT_EQ(openingClientSize(QRect(0, 0, 800, 468), QMargins(4, 30, 4, 4)), QSize(792, 434));

    window->resize(1200, 800);
    pumpEvents(100);
    const MainWindowControls& c = window->controls();
    // The log takes a third of the height gained, the browser the rest.
    const int logGain = (800 - kClientHeight) / 3;
    EXPECT_EQ(c.visibleBrowser->geometry(),
              QRect(0, 222 + logGain, 930 + 1200 - kClientWidth, 304 + 800 - kClientHeight - logGain));
    EXPECT_EQ(c.logBox->width(), 584 + 1200 - kClientWidth);
    EXPECT_EQ(c.logGroup->width(), 592 + 1200 - kClientWidth);
    EXPECT_EQ(c.logBox->height(), 77 + logGain);
    // What lay below the log still does, nothing overlapping.
    EXPECT_GE(c.statusLabel->y(), c.logBox->geometry().bottom());
    EXPECT_GE(c.intervalGroup->y(), c.logGroup->geometry().bottom());
    EXPECT_GE(c.visibleBrowser->y(), c.intervalGroup->geometry().bottom());
    EXPECT_EQ(c.visibleBrowser->geometry().bottom(), 800 - 1);
    for (QWidget* inRow : {static_cast<QWidget*>(c.intervalLeadLabel), static_cast<QWidget*>(c.intervalBox),
                           static_cast<QWidget*>(c.intervalHintLabel)})
        EXPECT_TRUE(c.intervalGroup->geometry().contains(inRow->geometry())) << inRow->objectName().toStdString();
    for (int number = 2; number <= 12; ++number)
        EXPECT_GE(window->browser(number)->x(), window->width()) << number;
    EXPECT_GE(c.listDealsButton->x(), window->width());
    window->resize(kClientWidth, kClientHeight);
    pumpEvents(100);
    EXPECT_EQ(c.visibleBrowser->geometry(), QRect(0, 222, 930, 304));
    EXPECT_EQ(c.logBox->geometry(), QRect(338, 76, 584, 77));
}

TEST_F(WindowInputs, on_a_small_or_scaled_screen_every_caption_is_whole_or_shortened_with_its_text_in_a_tooltip)
{
    // The client area on a 1600 x 1000 screen at a scale of 2, and the smallest.
    for (const QSize size : {QSize(792, 434), QSize(kSmallestClientWidth, kSmallestClientHeight)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        pumpEvents(100);
        ASSERT_EQ(window->size(), size);
        // Where each caption's text is drawn, in the window.
        std::vector<std::pair<QString, QRect>> drawn;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            QTextDocument rich;
            rich.setHtml(label->text()); // the hyperlinks are rich text
            const QString text = rich.toPlainText();
            if (text.isEmpty() || !label->isVisibleTo(window.get()) || dynamic_cast<RatingTextCounter*>(label) != nullptr)
                continue;
            const QString name = label->objectName();
            const QRect room = label->contentsRect();
            const int textWidth = QFontMetrics(label->font()).horizontalAdvance(text);
            if (auto* elided = qobject_cast<ElidedLabel*>(label); elided != nullptr && elided->shownText() != text)
                EXPECT_TRUE(elided->shownText().endsWith(QString::fromUtf8("…"))) << name.toStdString();
            else
                EXPECT_LE(textWidth, room.width()) << name.toStdString() << " is cut";
            const QRect inWindow(label->mapTo(window.get(), room.topLeft()),
                                 QSize(std::min(textWidth, room.width()), room.height()));
            EXPECT_LE(inWindow.right(), size.width() - 1) << name.toStdString() << " is off the window";
            if (auto* group = qobject_cast<QGroupBox*>(label->parentWidget())) {
                EXPECT_LE(inWindow.right(), group->mapTo(window.get(), group->rect().bottomRight()).x())
                    << name.toStdString() << " is off its frame";
            }
            for (const auto& [other, otherRect] : drawn)
                EXPECT_FALSE(inWindow.intersects(otherRect)) << name.toStdString() << " over " << other.toStdString();
            drawn.emplace_back(name, inWindow);
        }
        // The links are never shortened: each is the way to what it names.
        for (QLabel* link : {window->controls().helpLink, window->controls().dealsHomeLink,
                             window->controls().ratingListLink, window->controls().myDealsLink})
            EXPECT_EQ(qobject_cast<ElidedLabel*>(link), nullptr);
    }
    window->resize(kClientWidth, kClientHeight);
    pumpEvents(100);
    EXPECT_EQ(window->controls().myDealsLink->geometry(), QRect(850, 42, 72, 16)); // the designed layout again
    EXPECT_EQ(window->controls().speedHintLabel->geometry(), QRect(216, 96, 368, 16));
}

TEST_F(WindowInputs, the_list_of_rating_texts_is_named_beside_the_text_box_once_it_holds_texts)
{
    auto* notice = window->findChild<QLabel*>(QStringLiteral("ratingTextsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    QAction* edit = nullptr;
    for (QAction* action : window->actions())
        if (action->text() == QString::fromUtf8("评价内容库..."))
            edit = action;
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    auto* dialog = window->findChild<RatingTextsDialog*>();
    ASSERT_NE(dialog, nullptr);
    typeText(dialog->lines(), QString::fromUtf8("很好\n谢谢\n下次再来"));
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QString::fromUtf8("使用评价内容库：3条，轮流"));
    QPlainTextEdit* box = window->controls().ratingTextBox;
    EXPECT_TRUE(box->rect().contains(notice->geometry()));

    // The byte counter shares the box's lower edge: each stays clear of the
    // other, with a long text (the widest count and a scroll bar) too.
    auto* counter = box->findChild<QLabel*>(QStringLiteral("评价内容字节数"));
    ASSERT_NE(counter, nullptr);
    for (const QString& typed : {QString::fromUtf8("很好"), QString::fromUtf8("宝贝很好，").repeated(15)}) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, typed);
        pumpEvents(50);
        SCOPED_TRACE(counter->text().toStdString());
        EXPECT_TRUE(counter->isVisible());
        EXPECT_TRUE(box->rect().contains(counter->geometry()));
        EXPECT_TRUE(box->rect().contains(notice->geometry()));
        EXPECT_FALSE(notice->geometry().intersects(counter->geometry()))
            << "notice " << notice->geometry().x() << "+" << notice->width() << ", counter " << counter->geometry().x();
    }
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(window->grab(QRect(0, 40, 340, 110)).save(QString::fromUtf8(shots) + "/rating-text-box.png"));
    }
    // A box too narrow for both on one edge: the notice goes above the counter.
    box->resize(180, box->height());
    pumpEvents(50);
    EXPECT_TRUE(box->rect().contains(notice->geometry()));
    EXPECT_TRUE(box->rect().contains(counter->geometry()));
    EXPECT_FALSE(notice->geometry().intersects(counter->geometry()));
}

TEST_F(WindowInputs, after_a_run_the_visible_browser_no_longer_shows_the_deals_it_rated)
{
    marketplace.setDeals(someDeals());
    QEventLoop loop;
    QObject::connect(window->browser(1), &BrowserControl::loadFinished, &loop, &QEventLoop::quit);
    QTest::mouseClick(window->controls().openRatingListButton, Qt::LeftButton);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const auto shown = [&] {
        return evaluateScript(*window->browser(1)->page(), QStringLiteral("document.body.innerText")).toString();
    };
    ASSERT_NE(shown().indexOf(QStringLiteral("3001001")), -1);
    ASSERT_EQ(rateAll(false), RunEnd::Completed);
    EXPECT_TRUE(waitFor([&] { return shown().indexOf(QStringLiteral("3001001")) == -1; }, 10000))
        << shown().toStdString();
}

// Typed with the keyboard and left with Tab or a click, each box keeps a
// value that passes and gives back its last good one for any other; a text
// typed and never saved survives closing the window.
TEST_F(WindowInputs, each_box_keeps_a_good_value_on_leaving_and_gives_back_the_last_for_a_bad_one)
{
    activate();
    QLineEdit* qq = window->controls().qqBox;
    QTest::mouseClick(qq, Qt::LeftButton);
    QTest::keyClicks(qq, QStringLiteral("10001"));
    QTest::keyClick(qq, Qt::Key_Tab);
    ASSERT_TRUE(waitFor([&] { return ProfileStore(folder / "sys.ini").read(G("设置"), G("评价QQ")) == "10001"; }));

    QTest::mouseClick(qq, Qt::LeftButton);
    QTest::keyClick(qq, Qt::Key_End);
    QTest::keyClicks(qq, QStringLiteral("l"));
    QTest::mouseClick(window->controls().intervalBox, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
    EXPECT_EQ(gbkToUtf8(messages.back()), "QQ号码只能填写数字！");
    EXPECT_EQ(qq->text().toStdString(), "10001");
    EXPECT_EQ(ProfileStore(folder / "sys.ini").read(G("设置"), G("评价QQ")), "10001");

    auto* text = window->controls().ratingTextBox;
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClicks(text, QStringLiteral("thanks"));
    window->close();
    EXPECT_EQ(ProfileStore(folder / "sys.ini").read(G("设置"), G("评价内容")), "thanks");
}

TEST_F(WindowInputs, the_message_box_that_refuses_an_emoji_shows_it_beside_its_code_point)
{
    activate();
    window->messages().printInstead = nullptr; // the real message box
    QTest::keyClicks(window->controls().qqBox, toQString(marketplace.userUin()));
    auto* box = window->controls().ratingTextBox;
    const auto boxSaying = [this]() -> QMessageBox* {
        for (auto* shown : window->findChildren<QMessageBox*>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    };
    const struct {
        const char* name;
        const char* typed;
        const char* told;
    } cases[] = {
        {"pressing Start", "很好😀", "评价内容有网站不能接受的字符（如表情符号）：😀（U+1F600）。请删去后再开始"},
        {"leaving the box", "好👍", "评价内容有网站不能接受的字符（如表情符号）：👍（U+1F44D），没有保存，恢复为上次保存的内容。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        const QString typed = QString::fromUtf8(c.typed);
        for (int i = 0; i < typed.size(); ++i) {
            const int width = typed[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed.mid(i, width), Qt::NoModifier);
            i += width - 1;
        }
        if (std::string_view(c.name) == "pressing Start")
            QTest::mouseClick(window->controls().startButton, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Tab); // the box lets Tab move the focus on
        ASSERT_TRUE(waitFor([&] { return boxSaying() != nullptr; }));
        QMessageBox* told = boxSaying();
        EXPECT_EQ(told->text(), QString::fromUtf8(c.told));
        QTest::keyClick(told, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return boxSaying() == nullptr; }));
        activate();
    }
    EXPECT_FALSE(window->ratingRun().running());
}

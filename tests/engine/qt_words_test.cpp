// Qt's own words on screen, in the real widgets and the real engine
// offscreen: the dialogs' buttons and the browser's right-click menu speak
// Chinese, the menu offers only what works here, and the program's boxes
// carry its name.

#include "platform_qt/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "engine_test_support.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/widget_controls.h"
#include "platform/encoding.h"

namespace {

// Checks the words a user reads while a QtTranslations object lives: the standard buttons, the
// program's message box and the browser's context menu. Where Chinese is expected, the
// translations are constructed first and the widgets after them. The choice of language is tested
// apart, as a plain function from the system's locale to the one shown. The menu test goes through
// a real page and a real right click, then compares the menu's entries with the page's own web
// actions.
const QLocale kSimplifiedChinese(QLocale::Chinese, QLocale::China);

// A context menu is a top-level window, so it is looked for among the application's widgets and
// not under the browser. Null means that none is visible yet.
QMenu* shownMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            return menu;
    return nullptr;
}

} // namespace

TEST(qt_words, the_language_follows_the_locale_and_is_chinese_without_one)
{
    // The C locale, also under its name POSIX, tells no language and becomes zh_CN. A locale that
    // does tell one is kept with its country, so Taiwan gives zh_TW and not zh_CN.
    const struct {
        QLocale system;
        QString shown;
    } cases[] = {
        {QLocale::c(), QStringLiteral("zh_CN")},
        {QLocale(QStringLiteral("POSIX")), QStringLiteral("zh_CN")},
        {kSimplifiedChinese, QStringLiteral("zh_CN")},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("zh_TW")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("de_DE")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translationLocale(c.system).name(), c.shown) << c.system.name().toStdString();
}

TEST(qt_words, dialogs_say_queding_and_quxiao_and_the_program_s_box_is_titled_with_its_name)
{
    // Read before any translation is installed, so that the Chinese texts below are known to come
    // from the translations.
    QDialogButtonBox english(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    {
        // The inner block sets the life of this object: it must be destroyed before the last
        // button box is made.
        const QtTranslations words(kSimplifiedChinese);
        EXPECT_TRUE(words.missing().isEmpty()) << words.missing().join(' ').toStdString();
        QDialogButtonBox chinese(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(chinese.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
        EXPECT_EQ(chinese.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));

        QWidget window;
        window.show();
        // The control is a temporary, gone at the end of this line. The box must therefore belong
        // to the window, and show must return without waiting for an answer, or the checks below
        // would not be reached.
        MessageBoxControl(&window).show(utf8ToGbk("已保存"));
        auto* box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("批量评价助手"));
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
        box->close();
    }
    // Removed with the object that installed them.
    QDialogButtonBox again(QDialogButtonBox::Ok);
    EXPECT_EQ(again.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
}

TEST(qt_words, the_browser_menu_offers_only_what_works_here_in_chinese)
{
    const QtTranslations words(kSimplifiedChinese);
    LoopbackServer server;
    // The paragraph is 300 pixels high and has no margin, so the click at (40, 40) falls on it.
    server.serve(QStringLiteral("/page"), "<p style='margin:0;height:300px'>text to copy</p>");
    BrowserControl browser;
    browser.resize(400, 300);
    browser.show();
    ASSERT_TRUE(loadAndWait(*browser.page(), server.url(QStringLiteral("/page"))));
    // The engine takes mouse input in a child widget, which the view names as its focus proxy. A
    // click sent to the view itself would not reach the page.
    QWidget* surface = browser.view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QMenu* menu = nullptr;
    // An early click may bring no menu, so it is repeated up to 100 times, with up to 1000 ms of
    // waiting after each in steps of 50. The inner condition assigns `menu`, which ends both loops
    // as soon as one is visible.
    for (int tries = 0; tries < 100 && menu == nullptr; ++tries) {
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(40, 40));
        for (int waited = 0; waited < 1000 && (menu = shownMenu()) == nullptr; waited += 50)
            pumpEvents(50);
    }
    ASSERT_NE(menu, nullptr) << "no menu after a right click";

    QStringList offered;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        offered << action->text();
        bool known = false;
        // An action does not tell which web action it is, so each one is tried and compared by
        // pointer. An entry that matches none fails the check on `known`.
        for (int each = 0; each < QWebEnginePage::WebActionCount; ++each) {
            const auto webAction = static_cast<QWebEnginePage::WebAction>(each);
            if (browser.page()->action(webAction) == action) {
                known = true;
                EXPECT_TRUE(browserMenuOffers(webAction)) << action->text().toStdString();
            }
        }
        EXPECT_TRUE(known) << action->text().toStdString();
    }
    const QString all = offered.join(QLatin1Char('|'));
    for (const QWebEnginePage::WebAction kept : {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload})
        EXPECT_TRUE(menu->actions().contains(browser.page()->action(kept))) << all.toStdString();
    EXPECT_FALSE(menu->actions().contains(browser.page()->action(QWebEnginePage::ViewSource))) << all.toStdString();
    EXPECT_FALSE(menu->actions().contains(browser.page()->action(QWebEnginePage::SavePage))) << all.toStdString();
    EXPECT_EQ(browser.page()->action(QWebEnginePage::Back)->text(), QString::fromUtf8("后退")) << all.toStdString();
    // Taking entries out of a menu can leave a separator with nothing before or after it, so both
    // ends are checked.
    EXPECT_FALSE(menu->actions().front()->isSeparator());
    EXPECT_FALSE(menu->actions().back()->isSeparator());
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(menu->grab().save(QString::fromUtf8(shots) + "/browser-menu.png"));
    }
    menu->close();
}

// The deal list tools, the manual page tools and the tool panel in the real
// window, offscreen, against the demo marketplace: a deal listed, opened,
// filled, ticked and submitted by hand, one click each.

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "history_view/history_model.h"
#include "history_view/history_window.h"
#include "window/manual_tools.h"
#include "window/tool_panel.h"
#include "platform/file_io.h"
#include "rating/history_reader.h"
#include "engine_test_support.h"
#include "text/text_helpers.h"
#include "window_fixture.h"

namespace {

// Builds a deal in which the user is the seller, so `uin` is the buyer's number and becomes the
// last part of the deal's line in the list box, as in "雨伞|7001|20001".
DemoDeal sold(const char* dealId, const char* titleUtf8, const char* uin)
{
    return {dealId, G(titleUtf8), RatingRole::Seller, uin, G("买家"), "8001"};
}

class ManualTools : public WindowFixture {
protected:
    // Runs `action` and waits until the visible browser has loaded the page
    // it led to, at most ten seconds.
    bool loads(const std::function<void()>& action)
    {
        // The slot is connected before `action` runs, so a load that ends while `action` is still
        // running is caught too. In that case quit() has come before exec() and would have no
        // effect on it, which is why `finished` is tested before the loop is entered.
        bool finished = false;
        QEventLoop loop;
        const auto connection = QObject::connect(window->browser(1), &BrowserControl::loadFinished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        action();
        // On timeout the loop ends with `finished` still false and the caller gets false. The loop
        // is the timer's receiver, so a timer left over from a quick load does nothing once the
        // loop is gone.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!finished)
            loop.exec();
        QObject::disconnect(connection);
        return finished;
    }
    // Taking the base class lets push buttons and radio buttons share this helper.
    // QAbstractButton::click() does nothing on a disabled control, so a test then fails at its
    // next check of the result.
    void click(QAbstractButton* control) { control->click(); }
    Text shownAddress() { return fromQString(window->browser(1)->page()->url().toString()); }
    QVariant inPage(const QString& script) { return evaluateScript(*window->browser(1)->page(), script); }
    // Reads the list box from top to bottom, one text per row in the form title|deal
    // id|counterpart number.
    std::vector<Text> listed()
    {
        std::vector<Text> items;
        const QListWidget* list = window->controls().dealListBox;
        for (int row = 0; row < list->count(); ++row)
            items.push_back(fromQString(list->item(row)->text()));
        return items;
    }
    Text ratingText() { return fromQString(window->controls().ratingTextBox->toPlainText()); }
    // The seller's list, open in the visible browser and listed.
    void listSellerDeals()
    {
        // A failed ASSERT returns from this helper alone and the calling test goes on. The list
        // button must come after the load, since it reads the page the browser is showing.
        ASSERT_TRUE(loads([&] { click(window->controls().openRatingListButton); }));
        click(window->controls().listDealsButton);
    }
    // Searches the actions added to the window itself for an exact text match and gives nullptr
    // when there is none, so callers check the result before using it.
    QAction* action(const char* textUtf8)
    {
        for (QAction* candidate : window->actions())
            if (candidate->text() == QString::fromUtf8(textUtf8))
                return candidate;
        return nullptr;
    }
};

} // namespace

TEST_F(ManualTools, the_deals_of_the_list_page_are_listed_in_order_once_with_the_summary)
{
    std::vector<DemoDeal> deals;
    for (int i = 1; i <= 11; ++i) {
        // Starting at 11 keeps the numbers at two digits: the ids run from 5001011 to 5001021 and
        // the buyers from 17011 to 17021, all of equal length and in rising order.
        const std::string n = std::to_string(10 + i);
        deals.push_back(sold(("50010" + n).c_str(), "毛绒玩具 小熊", ("170" + n).c_str()));
    }
    // A twelfth deal in which the user is the buyer. It must not be counted, so the summary below
    // still says 11.
    deals.push_back({"6001", G("买来的书"), RatingRole::Buyer, "30001", G("书店"), "8002"});
    marketplace.setDeals(deals);

    // The summary shows in the panel; the rating text box keeps what the
    // user will send.
    const Text typed = ratingText();
    window->openToolPanel();
    auto* panel = window->findChild<ToolPanel*>();
    ASSERT_NE(panel, nullptr);
    // The panel's tools are looked up by name: 按钮1 stands for the button that opens the rating
    // list and 按钮2 for the one that lists the deals. The page has to be loaded before it can be
    // listed.
    ASSERT_TRUE(loads([&] { QTest::mouseClick(panel->toolFor("按钮1"), Qt::LeftButton); }));
    QTest::mouseClick(panel->toolFor("按钮2"), Qt::LeftButton);
    // Eleven deals at ten to a page make two pages. The summary counts them all, while the list
    // box gets the ten of the page shown.
    EXPECT_EQ(panel->summaryLabel()->text(), QString::fromUtf8("需要评价的交易数量：11，页数：2"));
    EXPECT_EQ(ratingText(), typed);
    // Titles as plain text, without the page's markup.
    std::vector<Text> expected;
    // The title's space is gone in the list, so the first entry is 毛绒玩具小熊|5001011|17011. The
    // eleventh deal is on the second page and is not expected here.
    for (std::size_t i = 0; i < 10; ++i)
        expected.push_back(concatText(G("毛绒玩具小熊|"), deals[i].dealId, "|", deals[i].counterpartUin));
    EXPECT_EQ(listed(), expected);

    // A second listing replaces the entries: ten again, not twenty.
    click(window->controls().listDealsButton);
    EXPECT_EQ(listed(), expected);
}

TEST_F(ManualTools, a_deal_is_rated_by_hand_one_click_each_and_leaves_the_list)
{
    // The middle id carries a suffix, "7002-1", which has to survive whole in the list, the page
    // address and the submitted record.
    marketplace.setDeals({sold("7001", "雨伞", "20001"), sold("7002-1", "水杯", "17002"), sold("7003", "毛巾", "20003")});
    listSellerDeals();
    ASSERT_EQ(listed().size(), 3u);

    // Choosing the second deal opens its own rating page.
    ASSERT_TRUE(loads([&] { window->controls().dealListBox->setCurrentRow(1); }));
    EXPECT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rate?sDealID=7002-1");

    click(window->controls().fillRatingButton);
    EXPECT_EQ(inPage("document.getElementsByName('ratecontent')[0].value").toString(), QString::fromUtf8("好评"));
    // Another level ticked before: the tool still ticks the positive one.
    inPage("document.getElementById('level1').checked = true");
    // Radio buttons of one name exclude each other, so ticking the positive level also clears
    // level1, and the query for the checked one finds the value 3.
    click(window->controls().tickPositiveButton);
    EXPECT_EQ(inPage("document.querySelector('input[name=level]:checked').value").toString(), "3");

    // Shows the page's HTML as the readers see it, and leaves the page as it is.
    click(window->controls().readPageHtmlButton);
    EXPECT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rate?sDealID=7002-1");
    ASSERT_NE(window->pageHtmlDialog(), nullptr);
    // The test reaches this line while the dialog is still open, so showing it must not block the
    // click that opened it.
    EXPECT_TRUE(window->pageHtmlDialog()->isVisible());
    const QString html = window->pageHtmlDialog()->htmlBox()->toPlainText();
    // The expected text has upper-case tags and, below, an attribute without quotes. A browser's
    // own outerHTML writes <html> and name="ratecontent", so these checks tell the readers' form
    // from the raw one.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<HTML>"))) << html.left(200).toStdString();
    EXPECT_NE(html.indexOf(QStringLiteral("name=ratecontent")), -1) << html.toStdString();
    const QString heading = window->pageHtmlDialog()->heading()->text();
    // The size is of the GBK bytes the readers get, not of the characters shown.
    const std::optional<Text> read = onReadPageHtmlClicked(*window->browser(1));
    ASSERT_TRUE(read);
    // In GBK a Chinese character takes two bytes: 好评 counts as 4 here, not 2. A count of the
    // characters in the box would therefore come out too small.
    EXPECT_NE(heading.indexOf(QString::fromUtf8("（%1字节）").arg(read->size())), -1) << heading.toStdString();
    EXPECT_NE(heading.indexOf(QStringLiteral("/cgi-bin/rate?sDealID=7002-1")), -1) << heading.toStdString();
    // Screenshots are optional: with the variable unset getenv() gives null and the block is
    // skipped. The folder it names must already exist, because save() does not create one.
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(window->pageHtmlDialog()->grab().save(QString::fromUtf8(shots) + "/page-html.png"));
    }
    window->pageHtmlDialog()->close();

    // Waiting for the page that answers the form means the marketplace has its record before the
    // records are read.
    ASSERT_TRUE(loads([&] { click(window->controls().submitRatingButton); }));
    ASSERT_EQ(marketplace.records().size(), 1u);
    const RatingRecord& record = marketplace.records().front();
    EXPECT_EQ(record.dealId, "7002-1");
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(record.textUtf8, "好评");
    EXPECT_EQ(record.channel, RatingChannel::RatingForm);
    // The user is the seller in this deal, so the buyer is the deal's counterpart and the seller
    // is the user's own number.
    EXPECT_EQ(record.buyerUin, "17002");
    EXPECT_EQ(record.sellerUin, marketplace.userUin());

    // Listing again empties the list box, its chosen deal included, without
    // opening anything.
    listSellerDeals();
    EXPECT_EQ(listed(), (std::vector<Text>{G("雨伞|7001|20001"), G("毛巾|7003|20003")}));
    // Emptying the list changes its current row, the same change that opens a deal when a user
    // chooses one. Running the events for a while lets a page opened that way show up in the
    // address check.
    pumpEvents(300);
    EXPECT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rating?page=0&total=0&type=1");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ManualTools, page_tools_on_a_page_without_their_elements_change_nothing)
{
    listSellerDeals();
    const Text listAddress = shownAddress();
    // A snapshot of the whole document, compared after the clicks, to show that none of the four
    // tools altered the list page.
    const QString before = inPage("document.documentElement.outerHTML").toString();
    const MainWindowControls& c = window->controls();
    for (QAbstractButton* tool : std::initializer_list<QAbstractButton*>{c.fillRatingButton, c.tickPositiveButton, c.submitRatingButton, c.readPageHtmlButton})
        click(tool);
    // A submission or page load started by one of the clicks needs time to take effect; checking
    // at once could miss it.
    pumpEvents(500);
    EXPECT_EQ(shownAddress(), listAddress);
    EXPECT_EQ(inPage("document.documentElement.outerHTML").toString(), before);
    EXPECT_TRUE(marketplace.records().empty());
    EXPECT_TRUE(messages.empty());
    // Nothing was sent, so the history has nothing to keep.
    EXPECT_FALSE(std::filesystem::exists(folder / "history.csv"));
}

TEST_F(ManualTools, the_rating_list_button_opens_the_sellers_list_also_for_a_buyer)
{
    window->controls().buyerBox->click();
    // Makes sure the role really changed; otherwise the test would pass as an ordinary seller's
    // run. The expected address is the same one the seller gets, with type=1.
    ASSERT_TRUE(window->controls().buyerBox->isChecked());
    ASSERT_TRUE(loads([&] { click(window->controls().openRatingListButton); }));
    EXPECT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rating?page=0&total=0&type=1");
}

TEST_F(ManualTools, the_tool_panel_opens_from_the_menu_and_the_shortcut_and_forwards_to_the_controls)
{
    marketplace.setDeals({sold("8001", "台灯", "20001"), sold("8002", "书架", "20002")});
    QAction* open = action("手动评价工具");
    ASSERT_NE(open, nullptr);
    // With this policy Qt builds the context menu from the window's own actions(), the list that
    // action() searches.
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_NE(window->toolTip().indexOf(QStringLiteral("Ctrl+T")), -1);

    window->activateWindow();
    // A shortcut is matched only in the active window, so the key press has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    auto* panel = window->findChild<ToolPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    panel->close();
    open->trigger();
    // The panel is reused: closing hides it without deleting it, so `panel` stays valid and
    // triggering the action shows the same object instead of making a second one.
    EXPECT_EQ(window->findChildren<ToolPanel*>().size(), 1);
    EXPECT_TRUE(panel->isVisible());

    ASSERT_TRUE(loads([&] { panel->toolFor("按钮1")->click(); }));
    panel->toolFor("按钮2")->click();
    ASSERT_EQ(listed().size(), 2u);
    QListView* deals = panel->dealList();
    ASSERT_EQ(deals->model()->rowCount(), 2);
    EXPECT_EQ(fromQString(deals->model()->index(1, 0).data().toString()), G("书架|8002|20002"));

    // Choosing a deal in the panel chooses it in the list box, which opens it.
    ASSERT_TRUE(loads([&] {
        // ClearAndSelect moves the current row and the selection together, as a user's click on
        // the row would.
        deals->selectionModel()->setCurrentIndex(deals->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    }));
    EXPECT_EQ(window->controls().dealListBox->currentRow(), 1);
    EXPECT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rate?sDealID=8002");

    // Fill and tick must come before submit, since the form sends what the page holds at that
    // moment.
    panel->toolFor("按钮4")->click();
    panel->toolFor("单选框1")->click();
    ASSERT_TRUE(loads([&] { panel->toolFor("按钮5")->click(); }));
    ASSERT_EQ(marketplace.records().size(), 1u);
    EXPECT_EQ(marketplace.records().front().dealId, "8002");
    EXPECT_EQ(marketplace.records().front().level, 3);
    EXPECT_EQ(marketplace.records().front().textUtf8, "好评");
    const MainWindowControls& c = window->controls();
    // Pairs each panel tool with the window control it stands for. The numbers do not follow the
    // order of use: 按钮3 shows the page's HTML and takes no part in the rating.
    const std::pair<const char*, QAbstractButton*> tools[] = {{"按钮1", c.openRatingListButton}, {"按钮2", c.listDealsButton}, {"按钮4", c.fillRatingButton},
                                                              {"单选框1", c.tickPositiveButton}, {"按钮5", c.submitRatingButton}, {"按钮3", c.readPageHtmlButton}};
    for (const auto& [name, control] : tools)
        EXPECT_EQ(panel->toolFor(name)->text(), control->text()) << name;
}

TEST_F(ManualTools, a_rating_sent_by_hand_from_the_panel_is_kept_in_the_history_as_sent_by_hand)
{
    // The second title holds a comma and a space: the comma must not split the field in the CSV
    // file, and the space is dropped.
    marketplace.setDeals({sold("9001", "台灯", "20001"), sold("9002-3", "书架, 白色", "20002")});
    window->openToolPanel();
    auto* panel = window->findChild<ToolPanel*>();
    ASSERT_NE(panel, nullptr);
    // The clicks below are real mouse events at positions in the panel, so it has to be on screen
    // and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(loads([&] { QTest::mouseClick(panel->toolFor("按钮1"), Qt::LeftButton); }));
    QTest::mouseClick(panel->toolFor("按钮2"), Qt::LeftButton);
    QListView* deals = panel->dealList();
    ASSERT_EQ(deals->model()->rowCount(), 2);
    // visualRect() is in the viewport's coordinates, which is why the click goes to viewport() and
    // not to the list view itself.
    const QRect second = deals->visualRect(deals->model()->index(1, 0));
    ASSERT_TRUE(loads([&] { QTest::mouseClick(deals->viewport(), Qt::LeftButton, {}, second.center()); }));
    ASSERT_EQ(shownAddress(), marketplace.sites().accountBase + "/cgi-bin/rate?sDealID=9002-3");

    QTest::mouseClick(panel->toolFor("按钮4"), Qt::LeftButton);
    QTest::mouseClick(panel->toolFor("单选框1"), Qt::LeftButton);
    // The user adds to the text in the page: the history keeps what was sent.
    inPage(QString::fromUtf8("document.getElementsByName('ratecontent')[0].value += '，谢谢'"));
    ASSERT_TRUE(loads([&] { QTest::mouseClick(panel->toolFor("按钮5"), Qt::LeftButton); }));
    ASSERT_EQ(marketplace.records().size(), 1u);
    EXPECT_EQ(marketplace.records().front().textUtf8, "好评，谢谢");

    const FileResult<Text> bytes = readFileBytes(folder / "history.csv");
    ASSERT_TRUE(bytes);
    HistoryReader reader;
    const std::vector<HistoryLine> lines = reader.take(*bytes);
    EXPECT_FALSE(reader.hasTail());
    // One rating sent gives exactly one line, and the check also guards the access to lines[0].
    ASSERT_EQ(lines.size(), 1u) << *bytes;
    ASSERT_EQ(lines[0].kind, HistoryLine::Kind::Record) << *bytes;
    const std::array<std::string, kHistoryColumns>& f = lines[0].fields;
    // The role carries the mark （手动）, which tells a rating sent by hand. f[0] is left unchecked.
    EXPECT_EQ(f[1], "卖家（手动）");
    EXPECT_EQ(f[2], "9002-3");
    EXPECT_EQ(f[3], "书架,白色"); // as the list shows titles: without their spaces
    EXPECT_EQ(f[4], "20002");
    EXPECT_EQ(f[5], "好评，谢谢");
    EXPECT_EQ(f[6], "已提交");

    // The history window shows it so, among the sent ratings.
    window->activateWindow();
    // The clicks went to the panel, so the main window is made active again before its Ctrl+H
    // shortcut is pressed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->model().rowCount(), 1);
    EXPECT_EQ(history->model().index(0, 1).data().toString(), QString::fromUtf8("卖家（手动）"));
    EXPECT_EQ(history->model().row(0).outcome, HistoryOutcome::Sent);
    // Shown whole, the mark not cut off.
    const QTableView& table = history->table();
    // Strictly wider than the text, because a cell also needs room for its margins.
    EXPECT_GT(table.columnWidth(1), table.fontMetrics().horizontalAdvance(QString::fromUtf8("卖家（手动）")));
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(history->grab().save(QString::fromUtf8(shots) + "/history-by-hand.png"));
    }
    EXPECT_TRUE(messages.empty());
}

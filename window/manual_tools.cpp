#include "manual_tools.h"

#include "page/web_page.h"
#include "platform/encoding.h"
#include "marketplace/deal_list_items.h"
#include "text/text_helpers.h"

namespace {

// A page object bound to the visible browser's document for one click; an
// unbound one does nothing, which is what a click on no page should do.
WebPage visiblePage(const Browser& visible)
{
    WebPage page;
    page.attach(std::nullopt, visible.nativeWindow());
    return page;
}

} // namespace

Text sellerRatingListAddress(const SiteConfig& sites)
{
    return concatText(sites.accountBase, "/cgi-bin/rating?page=0&total=0&type=1");
}

void onOpenRatingListClicked(Browser& visible, const SiteConfig& sites)
{
    visible.navigate(sellerRatingListAddress(sites));
}

void onFillRatingClicked(const Browser& visible)
{
    WebPage page = visiblePage(visible);
    page.setFieldValue("ratecontent", FindBy::Name, gbk("好评"));
    page.destroy();
}

void onTickPositiveClicked(const Browser& visible)
{
    WebPage page = visiblePage(visible);
    CheckGroup level = page.checkGroup("level");
    level.check(1);
    level.destroy();
    page.destroy();
}

std::optional<SubmittedRatingForm> onSubmitRatingClicked(const Browser& visible)
{
    WebPage page = visiblePage(visible);
    // Read before the click: the answer replaces the page.
    SubmittedRatingForm form{page.fieldValue("sDealID", FindBy::Name), page.fieldValue("ratecontent", FindBy::Name)};
    if (form.dealId.empty())
        form.dealId = dealIdOfRatingPageAddress(page.pageText("URL"));
    const bool clicked = page.clickButton("rateSubmit", ButtonBy::Name);
    page.destroy();
    if (!clicked)
        return std::nullopt;
    return form;
}

std::optional<Text> onReadPageHtmlClicked(const Browser& visible)
{
    WebPage page = visiblePage(visible);
    std::optional<Text> html = page.readPageText("outerHTML");
    page.destroy();
    return html;
}

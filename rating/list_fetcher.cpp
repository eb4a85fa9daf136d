/*
 * Follows one page request at a time, from the navigation to a ListPage with its total and page
 * count. request() starts it, and the caller then calls take() again and again until it answers
 * Taken or NotTaken. Either answer ends the request, so it is given once and later calls say
 * NothingPending until the next request().
 */
#include "list_fetcher.h"

#include "platform/encoding.h"
#include "marketplace/list_total.h"
#include "rating/page_dump.h"
#include "marketplace/pending_deals.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

bool ListPage::holdsEveryPendingDeal() const
{
    const Text pages = squeezeText(pageCount);
    return pages == "1" || pages == "0";
}

bool ListPage::wholeWithoutDeals() const
{
    // "0" and "00" read as zero. Emptiness is tested apart, because an empty total holds no other
    // digit either.
    const Text count = total ? squeezeText(*total) : Text{};
    const bool totalReadsZero = !count.empty() && count.find_first_not_of('0') == Text::npos;
    return totalReadsZero || !squeezeText(pageCount).empty();
}

void ListFetcher::request(const Text& address)
{
    list_.navigate(address);
    pending_ = true;
    // A read begun for an earlier page no longer counts, so take() begins a new one for this
    // request.
    reading_ = false;
    requestedAt_ = clock_.monotonicNow();
}

ListTake ListFetcher::take()
{
    if (!pending_)
        return {};
    const LoadStatus status = list_.loadStatus();
    if (status.state == LoadStatus::State::Failed) {
        pending_ = false;
        return {ListTake::State::NotTaken, status.problem, std::nullopt};
    }
    if (status.state != LoadStatus::State::Loaded) {
        // The bound covers loading only, and a load that has taken exactly loadLimit is already
        // given up.
        if (clock_.monotonicNow() - requestedAt_ < loadLimit)
            return {ListTake::State::Loading, {}, std::nullopt};
        pending_ = false;
        return {ListTake::State::NotTaken,
                concatText(gbk("超过"), integerToText(loadLimit.count()), gbk("秒没有加载完")), std::nullopt};
    }
    if (!reading_) {
        reading_ = true;
        list_.beginHtmlRead();
    }
    const HtmlRead read = list_.htmlRead();
    if (read.state == HtmlRead::State::Reading)
        return {ListTake::State::Reading, {}, std::nullopt};
    pending_ = reading_ = false;
    // A page that loaded but could not be read out is no empty list.
    if (read.state != HtmlRead::State::Read || read.html.empty())
        return {ListTake::State::NotTaken,
                read.state == HtmlRead::State::Read ? gbk("页面是空的") : gbk("页面内容没有读出"), std::nullopt};
    dumpRatingPage(read.html, dumpFile);
    ListPage taken{read.html, listTotal(read.html), listPageCount(read.html)};
    return {ListTake::State::Taken, {}, std::move(taken)};
}

/*
 * Joins the account base, fixed paths and parameters into the two addresses of a rating run;
 * nothing is sent here. A submission takes its buyer and seller numbers from ratingRoles, so one
 * flag decides both the operator role and the order of the two accounts.
 */
#include "rating_request.h"

#include <algorithm>

#include "platform/random.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

RatingRoles ratingRoles(const RatingInputs& inputs, const Text& counterpartUin)
{
    if (inputs.iAmBuyer)
        return {"0", inputs.ownUin, counterpartUin};
    return {"1", counterpartUin, inputs.ownUin};
}

Text buildRatingUrl(const SiteConfig& sites, const Text& dealId, const Text& counterpartUin,
                    const RatingInputs& inputs)
{
    // Encoded before joining, so that an "&" typed in the text does not start another parameter.
    const Text encodedText = urlEncode(inputs.ratingText, '+');
    const RatingRoles roles = ratingRoles(inputs, counterpartUin);
    // A hyphen anywhere decides: "12-34" gives "1", "1234" gives "0".
    const char* newDeal = dealId.find('-') != Text::npos ? "1" : "0";
    return concatText(sites.accountBase, "/cgi-bin/evalrate/rated?sDealId=", dealId,
                      "&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=", dealId,
                      "&sEvalReason0=&bChecked0=1&level0=3&ratecontent0=", encodedText,
                      "&evalNums=1&nOperaterRole=", roles.operatorRole, "&nBuyerUin=", roles.buyerUin,
                      "&nSellerUin=", roles.sellerUin, "&nIsNewDeal=", newDeal);
}

Text buildRatingListUrl(const SiteConfig& sites, bool iAmBuyer, double dateTimeValue, int pageIndex)
{
    // Times of one day share a seed: 45000.25 and 45000.75 both seed with 45000.
    const long long number = seededRandom(truncateToInteger(dateTimeValue), 100000, 999999);
    return concatText(sites.accountBase, "/cgi-bin/rating?page=", integerToText(std::max(pageIndex, 0)),
                      iAmBuyer ? "&total=0&type=0" : "&total=0&type=1", "&kelsuiji=", integerToText(number));
}

// WebPage: the select lists of the body.

#include "web_page.h"

#include "page/collection.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

SelectList WebPage::selectList(const Text& query, int mode)
{
    const Text folded = toLowerAscii(query);
    const AutoObject selects =
        document_.readObject("body").readObject("all").callObject("tags", {AutoVariant("select")});
    AutoObject current;
    if (mode == MemberBy::Name || mode == MemberBy::Id) {
        const std::int64_t count = memberCount(selects);
        for (std::int64_t position = 1; position <= count; ++position) {
            AutoObject candidate = memberAt(selects, position);
            if (compareText(toLowerAscii(candidate.readText(mode == MemberBy::Name ? "name" : "id")), folded) == 0) {
                current = std::move(candidate);
                break;
            }
        }
        // A list that matches nothing stays unbound: binding it to the last
        // select element would let a caller who asked for one list change
        // another.
    } else if (mode == MemberBy::Position) {
        const std::int64_t wanted = truncateToInteger(textToNumber(folded));
        if (wanted >= 1 && wanted <= memberCount(selects))
            current = memberAt(selects, wanted);
    }
    SelectList list;
    list.bindElement(current);
    return list;
}

// WebPage: the highlight popup, colour digits and elements by tag.

#include "web_page.h"

#include <cstdint>

#include "text/text_helpers.h"
#include "text/text_services.h"

AutoObject WebPage::showPopup(int x, int y, int width, int height, const Text& html, std::optional<int> background,
                              std::optional<int> borderWidth, std::optional<int> borderColor,
                              std::optional<AutoObject> anchor)
{
    // Fills the body before the popup is shown, and returns the popup so that hidePopup can take
    // it later. When createPopup gives no object, the following writes and calls do nothing and
    // the result is empty.
    const AutoObject popup = document_.readObject("parentWindow").callObject("createPopup");
    const AutoObject body = popup.readObject("document").readObject("body");
    // Only an argument left out takes its default: a given 0 is black, or a
    // border 0 pixels wide.
    const int backgroundColour = background.value_or(0xFFFFFF);
    const int borderPixels = borderWidth.value_or(1);
    const int borderColour = borderColor.value_or(0xC0C0C0);
    body.readObject("style").write("backgroundColor", AutoVariant(htmlColor(backgroundColour)));
    // For a colour of 0x102030 and 2 pixels this writes "solid 302010 2px".
    body.readObject("style").write(
        "border", AutoVariant(concatText("solid ", htmlColor(borderColour), " ", integerToText(borderPixels), "px")));
    body.write("innerHTML", AutoVariant(html));
    // With an anchor, x and y count from that element; without one, from the corner of the screen.
    if (anchor)
        popup.call("show", {AutoVariant(x), AutoVariant(y), AutoVariant(width), AutoVariant(height), AutoVariant(*anchor)});
    else
        popup.call("show", {AutoVariant(x), AutoVariant(y), AutoVariant(width), AutoVariant(height)});
    return popup;
}

void WebPage::hidePopup(const AutoObject& popup) { popup.call("hide"); }

Text WebPage::htmlColor(int colour)
{
    // The lowest byte comes out first, so red belongs in the low byte: 0x102030 gives "302010".
    // Bits above the low 24 are dropped.
    const auto bits = static_cast<std::uint32_t>(colour);
    Text digits;
    // Padding keeps two digits for each byte, so 5 becomes "05".
    for (int shift = 0; shift < 24; shift += 8)
        digits += rightText(concatText("00", byteToHex(static_cast<unsigned char>((bits >> shift) & 0xFF))), 2);
    return digits;
}

AutoObject WebPage::elementsByTagName(const Text& tag)
{
    return document_.callObject("getElementsByTagName", {AutoVariant(tag)});
}

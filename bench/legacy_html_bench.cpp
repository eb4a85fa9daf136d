// Times of the legacy-style HTML writer: on a list page of about 1 MB as the
// engine writes it out, the page every pass reads; then on markup that is
// built to be slow for it: many comments with blanks around them between block elements
// (each blank is written, then taken out again when the block boundary
// comes), and many end tags without an open element under a deep stack of
// open ones. Prints the median of a few runs of each.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "legacy_html/legacy_html_writer.h"

namespace {

double medianMilliseconds(const std::u16string& markup, int runs, bool outer = false)
{
    EngineMarkup element;
    element.outer = outer;
    element.localName = outer ? u"html" : u"body";
    element.markup = markup;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Text written = writeLegacyHtml(element);
        const auto end = std::chrono::steady_clock::now();
        if (written.empty())
            std::printf("(nothing written)\n");
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The engine's markup of a list page of rating rows, about `megabytes` MB.
std::u16string listPage(int megabytes)
{
    std::u16string markup = u"<html><head><title>list</title></head><body><div class=\"sideT\">"
                            u"<input type=\"hidden\" id=\"total\" value=\"0\"><table><tbody>";
    for (int i = 0; markup.size() < static_cast<std::size_t>(megabytes) * 1024 * 1024; ++i) {
        std::u16string id;
        for (const char c : std::to_string(100000 + i))
            id += static_cast<char16_t>(c);
        markup += u"<tr><td class=\"tdSide\"><a href=\"http://shop.example/item?id=" + id +
                  u"\" target=\"_blank\">\u5b9d\u8d1d " + id + u"</a> \u4e00\u53e3\u4ef7</td><td><div>"
                  u"<a href=\"http://account.example/cgi-bin/rate?sDealID=" + id +
                  u"\">\u8bc4\u4ef7</a></div></td><td><a href=\"http://shop.example/cgi-bin/user_info?uin=2" + id +
                  u"\" target=\"_blank\">\u4e70\u5bb6</a></td></tr>\n";
    }
    markup += u"</tbody></table></div><div id=\"footV3\" class=\"m950\">foot</div></body></html>";
    return markup;
}

// <div> <!--c--> <!--c--> ... </div><div>x</div>
std::u16string comments(int count)
{
    std::u16string markup = u"<div>";
    for (int i = 0; i < count; ++i)
        markup += u" <!--c-->";
    markup += u" </div><div>x</div>";
    return markup;
}

// <span><span>... x </i></i>... </span></span>...
std::u16string unmatchedEndTags(int open, int count)
{
    std::u16string markup;
    for (int i = 0; i < open; ++i)
        markup += u"<span>";
    markup += u"x";
    for (int i = 0; i < count; ++i)
        markup += u"</i>";
    for (int i = 0; i < open; ++i)
        markup += u"</span>";
    return markup;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::u16string list = listPage(1);
    std::printf("a list page of %zu characters: %.2f ms\n", list.size(), medianMilliseconds(list, 15, true));
    std::printf("%d comments with blanks between blocks: %.1f ms\n", count, medianMilliseconds(comments(count), runs));
    for (const int open : {1000, 10000, 100000})
        std::printf("%d unmatched end tags under %d open elements: %.1f ms\n", count, open,
                    medianMilliseconds(unmatchedEndTags(open, count), runs));
}

// Times of the legacy-style HTML writer on markup that is built to be slow
// for it: many comments with blanks around them between block elements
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

double medianMilliseconds(const std::u16string& markup, int runs)
{
    EngineMarkup element;
    element.outer = false;
    element.localName = u"body";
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
    std::printf("%d comments with blanks between blocks: %.1f ms\n", count, medianMilliseconds(comments(count), runs));
    for (const int open : {1000, 10000, 100000})
        std::printf("%d unmatched end tags under %d open elements: %.1f ms\n", count, open,
                    medianMilliseconds(unmatchedEndTags(open, count), runs));
}

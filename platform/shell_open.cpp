/*
 * Checks an address by its scheme and hands it to the one opener shared by the whole program,
 * which is not owned here and must live until it is replaced.
 */
#include "shell_open.h"

#include <string_view>

#include "text/text_services.h"

namespace {

ShellOpener* currentOpener = nullptr;

// Only `text` is folded, so `prefix` must already be lower case.
bool startsWithFolded(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && toLowerAscii(text.substr(0, prefix.size())) == prefix;
}

} // namespace

bool isShellOpenableAddress(const Text& address)
{
    const std::string_view text(address);
    for (const std::string_view web : {"http://", "https://"}) {
        if (startsWithFolded(text, web)) {
            const std::string_view rest = text.substr(web.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    // "mailto:" is 7 characters long, so something must follow it.
    return startsWithFolded(text, "mailto:") && text.size() > 7;
}

void shellOpenAddress(const Text& address)
{
    if (!isShellOpenableAddress(address))
        return;
    if (currentOpener != nullptr)
        currentOpener->open(address);
}

ShellOpener* setShellOpener(ShellOpener* opener)
{
    ShellOpener* previous = currentOpener;
    currentOpener = opener;
    return previous;
}

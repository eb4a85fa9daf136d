#include "login_page.h"

#include "platform/encoding.h"
#include "text/text_services.h"

namespace {

// The path of an address: after the scheme and host, before the query.
Text pathOf(const Text& address)
{
    const auto scheme = address.find("://");
    const auto hostStart = scheme == Text::npos ? 0 : scheme + 3;
    const auto pathStart = address.find('/', hostStart);
    if (pathStart == Text::npos)
        return {};
    const auto pathEnd = address.find_first_of("?#", pathStart);
    return address.substr(pathStart, pathEnd == Text::npos ? Text::npos : pathEnd - pathStart);
}

} // namespace

bool isLoginPage(const Text& title, const Text& address)
{
    if (findText(title, gbk("登录")) != -1)
        return true;
    return findText(pathOf(address), "login", 1, true) != -1;
}

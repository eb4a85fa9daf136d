#include "login_page.h"

#include <algorithm>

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

bool namesALogin(const Text& address) { return findText(pathOf(address), "login", 1, true) != -1; }

} // namespace

bool isLoginPage(const Text& title, const Text& address, const PageForms& forms)
{
    // findText takes a match only where a character begins.
    if (findText(title, gbk("登录")) != -1 || namesALogin(address) || forms.passwordField)
        return true;
    return std::any_of(forms.actions.begin(), forms.actions.end(), namesALogin);
}

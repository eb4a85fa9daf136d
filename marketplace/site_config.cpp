#include "site_config.h"

#include <string>

#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

SiteConfig demoSiteConfig(int port)
{
    // With port 18080 the account base ends in "account.localhost:18080"; the three sites differ
    // only in the first label of the host.
    const std::string suffix = ".localhost:" + std::to_string(port);
    return {"http://account" + suffix, "http://shop" + suffix, "http://chat" + suffix};
}

namespace {

// The port after the host, if any, is a number from 1 to 65535. An IPv6
// address in brackets holds colons of its own.
bool validPort(const Text& host)
{
    std::size_t colon = Text::npos;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == Text::npos)
            return false;
        if (close + 1 == host.size())
            return true;
        if (host[close + 1] != ':')
            return false;
        colon = close + 1;
    } else {
        colon = host.rfind(':');
        if (colon == Text::npos)
            return true;
    }
    const Text port = host.substr(colon + 1);
    if (!isAllDigits(port) || port.size() > 5)
        return false;
    const long value = std::stol(port);
    return value >= 1 && value <= 65535;
}

} // namespace

std::optional<SiteBaseFault> siteBaseFault(const Text& base)
{
    const std::size_t scheme = base.find("://");
    if (base.empty())
        return SiteBaseFault::Empty;
    // Position 0 means the text begins with "://", with nothing before it to name a scheme.
    if (scheme == Text::npos || scheme == 0)
        return SiteBaseFault::NoScheme;
    const Text host = base.substr(scheme + 3);
    if (host.empty())
        return SiteBaseFault::NoHost;
    // Tested before the loop, which would otherwise report the same slash as NotHostOnly. A slash
    // with more text after it is left to the loop.
    if (base.back() == '/')
        return SiteBaseFault::EndsWithSlash;
    for (const char c : host) {
        // As an unsigned value, a byte above 0x7F compares the same whether char is signed or not.
        // Blanks, control characters and non-ASCII bytes are all refused.
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '?' || c == '#' || b <= ' ' || b >= 0x7F)
            return SiteBaseFault::NotHostOnly;
    }
    // A user name or password would be sent with every request of the run.
    if (host.find('@') != Text::npos)
        return SiteBaseFault::HoldsUserInfo;
    // Comes after the "@" test: the last colon of "user:pw@shop" is followed by "pw@shop", which
    // would be reported as a bad port.
    if (!validPort(host))
        return SiteBaseFault::BadPort;
    // The tool's browsers load these addresses: a web site, nothing else
    // (no file:, no javascript:).
    Text scheme_ = base.substr(0, scheme);
    // Only this copy is lowered, so "HTTP" passes while the base keeps the letters it was written
    // with.
    for (char& c : scheme_)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme_ != "http" && scheme_ != "https")
        return SiteBaseFault::NotWebScheme;
    return std::nullopt;
}

Text siteBaseFaultText(SiteBaseFault fault)
{
    switch (fault) {
    case SiteBaseFault::Empty:
        return gbk("不能为空");
    case SiteBaseFault::NoScheme:
        return gbk("缺少 http:// 或 https:// 开头");
    case SiteBaseFault::NoHost:
        return gbk("缺少主机名");
    case SiteBaseFault::EndsWithSlash:
        return gbk("末尾不要加“/”");
    case SiteBaseFault::NotHostOnly:
        return gbk("只能是 http(s)://主机名[:端口]，不能带路径、参数或空格");
    case SiteBaseFault::HoldsUserInfo:
        return gbk("不能带用户名或密码（user:password@）");
    case SiteBaseFault::BadPort:
        return gbk("端口必须在1到65535之间");
    case SiteBaseFault::NotWebScheme:
        break;
    }
    return gbk("必须以 http:// 或 https:// 开头");
}

// The path brings its own leading slash, which is why a base must end without one.
Text accountStartAddress(const SiteConfig& sites) { return concatText(sites.accountBase, "/cgi-bin/mypaipai/index"); }

#include "site_config.h"

#include <string>

SiteConfig demoSiteConfig(int port)
{
    const std::string suffix = ".localhost:" + std::to_string(port);
    return {"http://account" + suffix, "http://shop" + suffix, "http://chat" + suffix};
}

std::optional<std::string> siteBaseProblem(const Text& base)
{
    const std::size_t scheme = base.find("://");
    if (base.empty())
        return "is empty";
    if (scheme == Text::npos || scheme == 0)
        return "has no scheme (write it as http://host or https://host)";
    const Text host = base.substr(scheme + 3);
    if (host.empty())
        return "has no host";
    if (base.back() == '/')
        return "ends with \"/\" (leave it out: paths are added to the base)";
    for (const char c : host) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '?' || c == '#' || b <= ' ' || b >= 0x7F)
            return "must be a scheme and a host only, without path, query or blanks";
    }
    for (const char c : base.substr(0, scheme)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return "has an invalid scheme";
    }
    return std::nullopt;
}

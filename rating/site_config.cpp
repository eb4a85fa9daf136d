/*
 * Builds the demo marketplace's bases and tests a base from its coarse shape down to its
 * characters and scheme, giving the first reason that applies.
 */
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
        // Read as unsigned, a byte such as 0xBA is 186 and fails the upper bound. A colon passes,
        // which lets a port through.
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '?' || c == '#' || b <= ' ' || b >= 0x7F)
            return "must be a scheme and a host only, without path, query or blanks";
    }
    // The tool's browsers load these addresses: a web site, nothing else
    // (no file:, no javascript:).
    Text scheme_ = base.substr(0, scheme);
    for (char& c : scheme_)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme_ != "http" && scheme_ != "https")
        return "must begin with http:// or https://";
    return std::nullopt;
}

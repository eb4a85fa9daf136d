/*
 * Puts a failed load into Chinese words, from an HTTP status or a Chromium net error number. Both
 * lookups try exact codes before ranges; a net error that neither covers falls back to the
 * engine's words, then to the bare number. The literals are UTF-8 and are converted to GBK on the
 * way out, while the engine's name for the details stays a QString.
 */
#include "load_failure_words.h"

#include <string>

#include "platform/encoding.h"
#include "text/text_helpers.h"

namespace {

struct NetFailure {
    int code;
    const char* name; // Chromium's, without "net::"
    const char* words;
};

// Chromium's net error numbers (net/base/net_error_list.h).
constexpr NetFailure kNetFailures[] = {
    {-2, "ERR_FAILED", "网页没有打开"},
    {-3, "ERR_ABORTED", "加载被中止"},
    {-6, "ERR_FILE_NOT_FOUND", "文件不存在"},
    {-7, "ERR_TIMED_OUT", "连接超时"},
    {-21, "ERR_NETWORK_CHANGED", "网络连接中途变了"},
    {-100, "ERR_CONNECTION_CLOSED", "连接被网站关闭"},
    {-101, "ERR_CONNECTION_RESET", "连接被重置"},
    {-102, "ERR_CONNECTION_REFUSED", "对方拒绝连接"},
    {-103, "ERR_CONNECTION_ABORTED", "连接被中断"},
    {-104, "ERR_CONNECTION_FAILED", "连接失败"},
    {-105, "ERR_NAME_NOT_RESOLVED", "找不到网站的主机名"},
    {-106, "ERR_INTERNET_DISCONNECTED", "没有连接到网络"},
    {-107, "ERR_SSL_PROTOCOL_ERROR", "安全连接出错"},
    {-108, "ERR_ADDRESS_INVALID", "网址无效"},
    {-109, "ERR_ADDRESS_UNREACHABLE", "无法到达这个地址"},
    {-118, "ERR_CONNECTION_TIMED_OUT", "连接超时"},
    {-130, "ERR_PROXY_CONNECTION_FAILED", "连接不到代理服务器"},
    {-137, "ERR_NAME_RESOLUTION_FAILED", "找不到网站的主机名"},
    {-200, "ERR_CERT_COMMON_NAME_INVALID", "网站的安全证书不属于这个网址"},
    {-201, "ERR_CERT_DATE_INVALID", "网站的安全证书已过期或还未生效"},
    {-202, "ERR_CERT_AUTHORITY_INVALID", "网站的安全证书不受信任"},
    {-300, "ERR_INVALID_URL", "网址无效"},
    {-301, "ERR_DISALLOWED_URL_SCHEME", "不支持这种网址"},
    {-310, "ERR_TOO_MANY_REDIRECTS", "网页转向的次数太多"},
    {-312, "ERR_UNSAFE_PORT", "浏览器为安全起见不允许连接这个端口"},
    {-320, "ERR_INVALID_RESPONSE", "网站的回答无法识别"},
    {-324, "ERR_EMPTY_RESPONSE", "网站没有返回任何内容"},
    {-501, "ERR_INSECURE_RESPONSE", "网站的安全证书有问题"},
};

// Exact matches only; null tells the callers to use their own fallback.
const NetFailure* knownNetFailure(int code)
{
    for (const NetFailure& failure : kNetFailures)
        if (failure.code == code)
            return &failure;
    return nullptr;
}

// The table goes first so that -201 keeps its precise reason, while -203, which is not listed,
// gets the general certificate words. The range stops short of -300, which is an invalid address.
const char* netFailureWords(int code)
{
    if (const NetFailure* known = knownNetFailure(code))
        return known->words;
    // Chromium keeps every certificate error in this range.
    if (code <= -200 && code > -300)
        return "网站的安全证书有问题";
    return nullptr;
}

const char* httpStatusWords(int status)
{
    switch (status) {
    case 401:
    case 403: return "网站拒绝访问";
    case 404:
    case 410: return "网页不存在";
    case 408: return "网站等待请求超时";
    case 429: return "访问太频繁，网站暂时拒绝";
    case 500: return "网站内部出错";
    case 502: return "网站的网关出错";
    case 503: return "网站暂时不能提供服务";
    case 504: return "网站的网关超时";
    default: break;
    }
    // Has to come before the 400 test, which would also catch a 505.
    if (status >= 500)
        return "网站出错";
    if (status >= 400)
        return "网站不接受这个请求";
    // Reached by any status below 400, such as 204.
    return "网站的回答不是网页";
}

} // namespace

Text loadFailureReason(bool httpStatus, int code, const Text& engineWords)
{
    // The status number stays: a person who asks the site's people needs it.
    if (httpStatus)
        return utf8ToGbk(std::string(httpStatusWords(code)) + "，HTTP " + std::to_string(code));
    if (const char* words = netFailureWords(code))
        return utf8ToGbk(words);
    // engineWords is GBK already, so below only the words put before it are converted.
    if (engineWords.empty())
        return utf8ToGbk("网页没有打开，错误 " + std::to_string(code));
    return concatText(utf8ToGbk("网页没有打开，"), engineWords);
}

QString engineFailureName(int code)
{
    // Looks in the table alone: -203 has words in netFailureWords but no name here, so it comes
    // out as "-203".
    if (const NetFailure* known = knownNetFailure(code))
        return QStringLiteral("net::%1（%2）").arg(QLatin1String(known->name)).arg(code);
    return QString::number(code);
}

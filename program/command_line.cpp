#include "command_line.h"

#include "platform/encoding.h"
#include "rating/run_inputs.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

bool takesValue(const std::string& name)
{
    return name == "--inspect" || name == "--qq" || name == "--text" || name == "--account-base" ||
           name == "--shop-base" || name == "--chat-base" || name == "--interval" || name == "--timeout" ||
           name == "--settings" || name == "--browser-data" || name == "--history" || name == "--dump" ||
           name == "--texts" || name == "--skip" || name == "--schedule" || name == "--account" ||
           name == "--add-account";
}

constexpr long long kMaximumTimeoutSeconds = 1000000;

// The value of a text of decimal digits within [low, high]; nothing for any
// other text. Leading zeros are allowed; no digit is dropped and nothing
// wraps, however long the text.
std::optional<long long> wholeNumberIn(const std::string& value, long long low, long long high)
{
    if (value.empty())
        return std::nullopt;
    long long number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        if (number > high)
            return std::nullopt;
    }
    if (number < low)
        return std::nullopt;
    return number;
}

std::string rangeError(const std::string& name, long long low, long long high)
{
    return name + " needs a whole number of seconds from " + std::to_string(low) + " to " + std::to_string(high);
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineResult result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (takesValue(name) && !value) {
            if (i + 1 >= arguments.size()) {
                result.error = "option " + name + " needs a value";
                return result;
            }
            value = arguments[++i];
        } else if (!takesValue(name) && value) {
            result.error = "option " + name + " takes no value";
            return result;
        }
        if (name == "--inspect")
            o.inspectFile = *value;
        else if (name == "--qq") {
            // The number goes into every rating request as it stands.
            if (!isAllDigits(*value)) {
                result.error = "--qq needs your QQ number, digits only (got \"" + *value + "\")";
                return result;
            }
            o.qq = utf8ToGbk(*value);
            o.qqGiven = true;
        } else if (name == "--text") {
            // Checked here, while the text is still UTF-8: in GBK a character
            // it cannot hold is only a "?".
            const RatingTextCheck checked = checkRatingText(*value);
            if (checked.fault != RatingTextCheck::Fault::None) {
                result.error = "--text: " + gbkToUtf8(concatText(gbk("评价内容"), checked.problem));
                return result;
            }
            o.ratingText = checked.text;
            o.textGiven = true;
        } else if (name == "--interval") {
            // The rule the window's box and the settings file follow.
            if (!intervalFromText(utf8ToGbk(*value))) {
                result.error = rangeError(name, kMinimumIntervalSeconds, kMaximumIntervalSeconds);
                return result;
            }
            o.interval = *value;
        } else if (name == "--timeout") {
            const auto seconds = wholeNumberIn(*value, 1, kMaximumTimeoutSeconds);
            if (!seconds) {
                result.error = rangeError(name, 1, kMaximumTimeoutSeconds);
                return result;
            }
            o.timeoutSeconds = static_cast<double>(*seconds);
        } else if (name == "--settings")
            o.settingsFile = *value;
        else if (name == "--browser-data")
            o.browserData = *value;
        else if (name == "--history")
            o.historyFile = *value;
        else if (name == "--dump")
            o.dumpFile = *value;
        else if (name == "--texts")
            o.textsFile = *value;
        else if (name == "--skip")
            o.skipFile = *value;
        else if (name == "--schedule")
            o.schedule = *value;
        else if (name == "--unschedule")
            o.unschedule = true;
        else if (name == "--account")
            o.account = *value;
        else if (name == "--add-account")
            o.addAccount = *value;
        else if (name == "--accounts")
            o.listAccounts = true;
        else if (name == "--scheduled")
            o.scheduled = true;
        else if (name == "--demo")
            o.demo = true;
        else if (name == "--headless")
            o.headless = true;
        else if (name == "--account-base")
            o.sites.accountBase = utf8ToGbk(*value);
        else if (name == "--shop-base")
            o.sites.shopBase = utf8ToGbk(*value);
        else if (name == "--chat-base")
            o.sites.chatBase = utf8ToGbk(*value);
        else if (name == "--buyer")
            o.buyer = true;
        else if (name == "--verbose")
            o.verbose = true;
        else if (name == "--help" || name == "-h")
            o.help = true;
        else if (name == "--version")
            o.version = true;
        else {
            result.error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name;
            return result;
        }
    }
    const bool filesGiven = o.settingsFile || o.browserData || o.historyFile || o.dumpFile;
    if (o.addAccount && (o.account || o.listAccounts || o.inspectFile || o.headless || o.demo || o.schedule ||
                         o.unschedule || filesGiven || o.textGiven || o.interval || o.textsFile || o.skipFile))
        result.error = "--add-account NAME runs alone (--qq NUMBER may go with it)";
    else if (o.listAccounts && (o.account || o.inspectFile || o.headless || o.demo || o.schedule || o.unschedule ||
                                filesGiven || o.qqGiven || o.textGiven))
        result.error = "--accounts runs alone";
    else if ((o.schedule || o.unschedule) &&
        ((o.schedule && o.unschedule) || o.inspectFile || o.headless || o.demo || o.interval || o.timeoutSeconds ||
         o.dumpFile || o.textsFile || o.skipFile || o.qqGiven || o.textGiven || o.sites.accountBase ||
         o.sites.shopBase || o.sites.chatBase))
        result.error = "--schedule HH:MM and --unschedule run alone: the daily run uses the stored settings "
                       "(--account, --settings, --history, --browser-data and --buyer may go with --schedule)";
    else if (o.scheduled && !o.headless)
        result.error = "--scheduled is for --headless runs";
    else if (o.inspectFile && (o.demo || o.headless || o.interval || o.timeoutSeconds || o.dumpFile))
        result.error = "--inspect runs alone: it takes no --demo, --headless, --interval, --timeout or --dump";
    else if (o.timeoutSeconds && !o.headless)
        result.error = "--timeout is for --headless runs";
    else if (o.textsFile && !o.headless)
        result.error = "--texts is for --headless runs (the window edits its list with \"评价内容库...\")";
    else if (o.skipFile && !o.headless && !o.inspectFile)
        result.error = "--skip is for --headless runs and --inspect (the window edits its list with \"不评价名单...\")";
    return result;
}

std::string versionText() { return std::string("bulkrate ") + BULKRATE_VERSION + "\n"; }

std::string usageErrorLine(const std::string& error)
{
    return "bulkrate: " + error + " (bulkrate --help lists the options)\n";
}

std::string usageText()
{
    return "Usage: bulkrate [OPTION]...\n"
           "Leaves a positive rating for every deal that waits for yours on the marketplace.\n"
           "\n"
           "  bulkrate [--demo] [--account-base URL] [--shop-base URL] [--chat-base URL]\n"
           "           [--settings FILE] [--browser-data DIR] [--history FILE] [--dump FILE]\n"
           "           [--verbose]\n"
           "  bulkrate --headless [--demo] [--qq NUMBER] [--text TEXT] [--buyer]\n"
           "           [--interval SECONDS] [--timeout SECONDS] [--texts FILE] [--skip FILE]\n"
           "           [options above]\n"
           "  bulkrate --inspect FILE [--buyer] [--qq NUMBER] [--text TEXT] [--skip FILE]\n"
           "           [site options]\n"
           "  bulkrate --schedule HH:MM [--buyer] [--account NAME] | --unschedule [--account NAME]\n"
           "  bulkrate --add-account NAME [--qq NUMBER] | --accounts\n"
           "\n"
           "Without a mode the window opens. A second start on the same browser data brings\n"
           "the window that runs forward and ends.\n"
           "\n"
           "Options:\n"
           "  --demo              start the built-in demo marketplace on a free loopback port\n"
           "                      and point the tool at it\n"
           "  --headless          no window: load the start page, run once with the options\n"
           "                      (what is left out comes from the settings file), print\n"
           "                      each log line on standard output and each status on\n"
           "                      standard error\n"
           "  --interval SECONDS  seconds between two list pages (8 to 86400)\n"
           "  --timeout SECONDS   headless: press Stop once that long has passed since the\n"
           "                      program started (1 to 1000000)\n"
           "  --qq NUMBER         your own account number, as you would type it\n"
           "  --text TEXT         the rating text: at most 222 bytes in GBK (a Chinese\n"
           "                      character takes 2), no control characters, no characters\n"
           "                      GBK cannot hold (emoji)\n"
           "  --texts FILE        headless: rating texts taken in turn, one a line (UTF-8);\n"
           "                      each line is checked as --text is\n"
           "  --buyer             rate as the buyer (default: as the seller)\n"
           "  --settings FILE     the settings file instead of sys.ini beside the program, or\n"
           "                      when there is none there, in the user's config folder\n"
           "  --browser-data DIR  where the browser keeps cookies, cache and everything else\n"
           "                      of its own (default: browser in the user's data folder)\n"
           "  --history FILE      the rating history (CSV) instead of history.csv in the\n"
           "                      user's data folder\n"
           "  --dump FILE         where the last list page read is kept, instead of\n"
           "                      infomation.txt in the user's data folder\n"
           "  --verbose           also print the browser engine's and the pages' own notes\n"
           "  --inspect FILE      read FILE as a saved rating-list page (GBK HTML, as the\n"
           "                      browser writes it out) and print, one JSON object per line,\n"
           "                      what a rating pass would send for each row; nothing is sent\n"
           "  --skip FILE         counterparts never rated: their QQ numbers, one a line\n"
           "                      (UTF-8), instead of the list [不评价名单] in sys.ini\n"
           "  --schedule HH:MM    run headless every day at that time with the stored\n"
           "                      settings: a systemd user timer and service (bulkrate.timer,\n"
           "                      bulkrate.service) in $XDG_CONFIG_HOME/systemd/user, enabled\n"
           "                      when a user manager runs\n"
           "  --unschedule        disable the daily run and remove its timer and service\n"
           "  --account NAME      use that account's files: its settings, browser data (its\n"
           "                      login), history and schedule; --settings, --browser-data,\n"
           "                      --history and --dump still win\n"
           "  --add-account NAME  make an account: a folder of its own in the user's data\n"
           "                      folder (accounts/NAME); --qq stores its QQ number\n"
           "  --accounts          list the accounts: name, QQ number, folder, last run, schedule\n"
           "  --scheduled         headless: the run was started by the schedule; a login that\n"
           "                      ran out is also told as a desktop notification\n"
           "  --account-base URL, --shop-base URL, --chat-base URL\n"
           "                      the marketplace's sites (scheme and host, no trailing \"/\");\n"
           "                      they override the [站点] section of sys.ini\n"
           "  -h, --help          print this help and exit\n"
           "  --version           print the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0   the run completed (headless; also when only deals of counterparts never\n"
           "      rated were left), the window was closed, or a second start\n"
           "      handed over to the window that runs\n"
           "  1   the list page was no rating list (a login or error page)\n"
           "  2   the program could not start: a usage error, a refused input (an empty or\n"
           "      unsendable rating text, no QQ number), another instance on the same\n"
           "      browser data, a browser data folder that cannot be locked\n"
           "  3   headless: --timeout passed first\n"
           "  4   the list page could not be loaded three times in a row\n"
           "  5   only deals the run could not rate were left\n"
           "  6   SIGINT, SIGTERM, SIGQUIT or SIGHUP stopped the run (its summary is printed\n"
           "      first, ratings in flight are recorded as of unknown outcome)\n"
           "  7   the list said deals were waiting, but no row of it could be read\n"
           "  70  an internal error of the program (the run is stopped as a signal stops it)\n";
}

/*
 * Turns the argument list into a CommandLine, or into an error text at the first argument that
 * cannot be accepted. Each argument is split from an attached value, takesValue decides whether a
 * value must be present, and a chain of name tests stores the result. Texts and site addresses are
 * converted on the way in, while the path for --inspect keeps its bytes.
 */
#include "command_line.h"

#include "platform/encoding.h"

namespace {

// A new option with a value belongs here as well as in the chain below: the chain dereferences the
// value unchecked and relies on this answer.
bool takesValue(const std::string& name)
{
    return name == "--inspect" || name == "--qq" || name == "--text" || name == "--account-base" ||
           name == "--shop-base" || name == "--chat-base";
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineResult result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // The split is at the first "=", so "--text=a=b" gives the value "a=b", and "--text="
        // gives an empty value that still counts as given.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (takesValue(name) && !value) {
            if (i + 1 >= arguments.size()) {
                result.error = "option " + name + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like: "--qq --buyer" stores "--buyer"
            // as the number, and the increment keeps the loop from reading it again as an option.
            value = arguments[++i];
        } else if (!takesValue(name) && value) {
            result.error = "option " + name + " takes no value";
            return result;
        }
        if (name == "--inspect")
            o.inspectFile = *value;
        else if (name == "--qq")
            o.qq = utf8ToGbk(*value);
        else if (name == "--text")
            o.ratingText = utf8ToGbk(*value);
        else if (name == "--account-base")
            o.sites.accountBase = utf8ToGbk(*value);
        else if (name == "--shop-base")
            o.sites.shopBase = utf8ToGbk(*value);
        else if (name == "--chat-base")
            o.sites.chatBase = utf8ToGbk(*value);
        else if (name == "--buyer")
            o.buyer = true;
        else if (name == "--help" || name == "-h")
            o.help = true;
        else {
            result.error = "unknown argument " + name;
            return result;
        }
    }
    // Help alone is a complete request, so it lifts the need for --inspect.
    if (!o.help && !o.inspectFile)
        result.error = "nothing to do: give --inspect FILE";
    return result;
}

std::string usageText()
{
    return "usage: bulkrate --inspect FILE [--buyer] [--qq NUMBER] [--text TEXT]\n"
           "                [--account-base URL] [--shop-base URL] [--chat-base URL]\n"
           "\n"
           "  --inspect FILE   read FILE as a saved rating-list page (GBK HTML, as the browser\n"
           "                   writes it out) and print, one JSON object per line, what a rating\n"
           "                   pass would send for each row; nothing is sent\n"
           "  --buyer          rate as the buyer (default: as the seller)\n"
           "  --qq NUMBER      your own account number, as you would type it\n"
           "  --text TEXT      the rating text\n"
           "  --account-base URL, --shop-base URL, --chat-base URL\n"
           "                   the marketplace's sites (scheme and host, no trailing \"/\");\n"
           "                   they override the [站点] section of sys.ini beside the program\n";
}

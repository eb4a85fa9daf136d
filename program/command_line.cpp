/*
 * Turns the program's arguments into a CommandLine, or into one error message, and holds the texts
 * for help, version and usage errors. Parsing has two stages: a loop reads the arguments from left
 * to right, checking single values as it goes, and a chain of tests then rejects options that do
 * not go together. The chain has to wait for the loop's end because options may come in any order.
 * Values arrive as UTF-8, and those that go to the market or into its addresses are converted to
 * GBK on the way.
 */
#include "command_line.h"

#include "platform/encoding.h"
#include "platform_qt/shown_message.h"
#include "rating/run_inputs.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// Must agree with the branches of parseCommandLine: a branch that reads *value relies on its
// option being listed here, since otherwise the optional would be empty there. A new option with a
// value therefore needs an entry here, a branch there and a line in usageText.
bool takesValue(const std::string& name)
{
    return name == "--inspect" || name == "--qq" || name == "--text" || name == "--account-base" ||
           name == "--shop-base" || name == "--chat-base" || name == "--interval" || name == "--timeout" ||
           name == "--settings" || name == "--browser-data" || name == "--history" || name == "--dump" ||
           name == "--texts" || name == "--skip" || name == "--schedule" || name == "--account" ||
           name == "--add-account";
}

// A little over eleven and a half days. The help text repeats this bound in digits, so both have
// to change together.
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
        // Signs, spaces and decimal points end here as well: "+5" and "1.5" are no whole numbers
        // for this function.
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // Testing after each digit keeps the number at or below `high` before the next
        // multiplication, which is why a long text cannot overflow. With high = 1000000, "1000001"
        // reaches 100000 after six digits and is refused at the seventh.
        if (number > high)
            return std::nullopt;
    }
    // The lower bound can only be judged once all digits are read: with low = 1, "007" gives 7
    // while "0" and "000" give nothing.
    if (number < low)
        return std::nullopt;
    return number;
}

// Builds the message from the same bounds the check used, so the two cannot drift apart. The unit
// in it is seconds, so it fits only options that count seconds.
std::string rangeError(const std::string& name, long long low, long long high)
{
    return name + " 要填写" + std::to_string(low) + "到" + std::to_string(high) + "之间的整数（秒）";
}

} // namespace

// Expects the arguments without the program's own name, which would be reported as a surplus
// argument. An error inside the loop returns at once, so the first bad argument is the one
// reported. The options read until then stay in the result, so `error` has to be looked at before
// `options` is used. When an option is repeated, the later value replaces the earlier one.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineResult result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits "--name=value" at the first '=', so "--text=a=b" gives the name "--text" and the
        // value "a=b". "--text=" gives an empty value, which still counts as given. Only names
        // with two dashes are split; the '=' in any other argument stays part of it.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value has to be copied out before the name is cut short, as both come from the
            // same string.
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // After this test `value` is set exactly when the option takes one, which is what lets the
        // branches below dereference it unchecked.
        if (takesValue(name) && !value) {
            if (i + 1 >= arguments.size()) {
                result.error = "选项 " + name + " 后面要有一个值";
                return result;
            }
            // Takes the next argument whatever it looks like and steps over it: "--text --demo"
            // makes "--demo" the rating text and does not start the demo. Without the increment
            // the value would be read again as an option.
            value = arguments[++i];
        } else if (!takesValue(name) && value) {
            result.error = "选项 " + name + " 不带值";
            return result;
        }
        if (name == "--inspect")
            o.inspectFile = *value;
        else if (name == "--qq") {
            // The number goes into every rating request as it stands.
            if (!isAllDigits(*value)) {
                result.error = "--qq 要填写你的QQ号码，只能是数字（填的是“" + *value + "”）";
                return result;
            }
            // The separate flag records that the number came from the command line, which the
            // tests after the loop and runAddAccount ask about.
            o.qq = utf8ToGbk(*value);
            o.qqGiven = true;
        } else if (name == "--text") {
            // Checked here, while the text is still UTF-8: in GBK a character
            // it cannot hold is only a "?".
            const RatingTextCheck checked = checkRatingText(*value);
            if (checked.fault != RatingTextCheck::Fault::None) {
                result.error = "--text：" + shownMessage(concatText(gbk("评价内容"), checked.problem)).toStdString();
                return result;
            }
            // Stores the text the check hands back, not the raw argument.
            o.ratingText = checked.text;
            o.textGiven = true;
        } else if (name == "--interval") {
            // The rule the window's box and the settings file follow.
            if (!intervalFromText(utf8ToGbk(*value))) {
                result.error = rangeError(name, kMinimumIntervalSeconds, kMaximumIntervalSeconds);
                return result;
            }
            // The check only decides whether the text is acceptable; the option keeps it as typed,
            // so whoever uses it has to convert it again.
            o.interval = *value;
        } else if (name == "--timeout") {
            // Only whole seconds are accepted, although the option is stored as a double: "90"
            // becomes 90.0, and "0" and "1.5" are refused.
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
            // The name is shown without any "=value" part. A leading dash decides the wording:
            // "-x" is reported as an unknown option, "file.txt" as a surplus argument.
            result.error = (name.rfind("-", 0) == 0 ? "没有这个选项：" : "多余的参数：") + name;
            return result;
        }
    }
    // These tests ask whether an option was given, not what it holds, so "--settings=" with
    // nothing after it counts too.
    const bool filesGiven = o.settingsFile || o.browserData || o.historyFile || o.dumpFile;
    // The first test that matches supplies the only message, so the modes that must stand alone
    // come before the narrower rules. "--schedule 08:00 --timeout 60" is thus told that --schedule
    // stands alone, not that --timeout needs --headless. Options missing from a test are the ones
    // allowed with that mode: --qq is left out of the one for --add-account because runAddAccount
    // stores the number. A new option has to be weighed against each test here.
    if (o.addAccount && (o.account || o.listAccounts || o.inspectFile || o.headless || o.demo || o.schedule ||
                         o.unschedule || filesGiven || o.textGiven || o.interval || o.textsFile || o.skipFile))
        result.error = "--add-account 名称 只能单独使用（可以带 --qq 号码）";
    else if (o.listAccounts && (o.account || o.inspectFile || o.headless || o.demo || o.schedule || o.unschedule ||
                                filesGiven || o.qqGiven || o.textGiven))
        result.error = "--accounts 只能单独使用";
    else if ((o.schedule || o.unschedule) &&
        ((o.schedule && o.unschedule) || o.inspectFile || o.headless || o.demo || o.interval || o.timeoutSeconds ||
         o.dumpFile || o.textsFile || o.skipFile || o.qqGiven || o.textGiven || o.sites.accountBase ||
         o.sites.shopBase || o.sites.chatBase))
        result.error = "--schedule HH:MM 和 --unschedule 只能单独使用：每天的定时评价用保存的设置"
                       "（--schedule 可以带 --account、--settings、--history、--browser-data 和 --buyer）";
    else if (o.scheduled && !o.headless)
        result.error = "--scheduled 只用于 --headless";
    else if (o.inspectFile && (o.demo || o.headless || o.interval || o.timeoutSeconds || o.dumpFile))
        result.error = "--inspect 只能单独使用：不带 --demo、--headless、--interval、--timeout 或 --dump";
    else if (o.timeoutSeconds && !o.headless)
        result.error = "--timeout 只用于 --headless";
    else if (o.textsFile && !o.headless)
        result.error = "--texts 只用于 --headless（窗口里用“评价内容库...”编辑评价内容）";
    else if (o.skipFile && !o.headless && !o.inspectFile)
        result.error = "--skip 只用于 --headless 和 --inspect（窗口里用“不评价名单...”编辑名单）";
    // Reached with `error` empty when the arguments were accepted, or with the message of a
    // forbidden combination; the options are filled in either way.
    return result;
}

std::string versionText() { return std::string("bulkrate ") + BULKRATE_VERSION + "\n"; }

// Adds the program's name, the pointer to --help and the line end, so the messages set by
// parseCommandLine must carry none of these.
std::string usageErrorLine(const std::string& error)
{
    return "bulkrate: " + error + "（bulkrate --help 列出所有选项）\n";
}

// Plain literals throughout: the ranges 8 to 86400 and 1 to 1000000, the 222 bytes and the exit
// statuses are not taken from the constants that enforce them. Changing a limit, an option or a
// status elsewhere leaves this text as it was, so it has to be edited along with them. The
// descriptions are aligned with spaces by hand, counting a Chinese character as two columns.
std::string usageText()
{
    return "用法：bulkrate [选项]...\n"
           "为市场上每一笔等待你评价的交易留下好评。\n"
           "\n"
           "  bulkrate [--demo] [--account-base URL] [--shop-base URL] [--chat-base URL]\n"
           "           [--settings 文件] [--browser-data 文件夹] [--history 文件]\n"
           "           [--dump 文件] [--verbose]\n"
           "  bulkrate --headless [--demo] [--qq 号码] [--text 评价内容] [--buyer]\n"
           "           [--interval 秒数] [--timeout 秒数] [--texts 文件] [--skip 文件]\n"
           "           [上面的选项]\n"
           "  bulkrate --inspect 文件 [--buyer] [--qq 号码] [--text 评价内容] [--skip 文件]\n"
           "           [站点选项]\n"
           "  bulkrate --schedule HH:MM [--buyer] [--account 名称]\n"
           "  bulkrate --unschedule [--account 名称]\n"
           "  bulkrate --add-account 名称 [--qq 号码] | --accounts\n"
           "\n"
           "不带模式时打开窗口。在同一个浏览器数据文件夹上再启动一次，会把正在运行的窗口\n"
           "带到前面，然后结束。\n"
           "\n"
           "选项：\n"
           "  --demo              在一个空闲的本机端口上启动内置的演示市场，并对它评价\n"
           "  --headless          不开窗口：先打开市场的首页，按选项评价一次（没有给出的从\n"
           "                      设置文件读取），每行日志印在标准输出，每个状态印在标准错误\n"
           "  --interval 秒数     两次读取评价列表之间的秒数（8到86400）\n"
           "  --timeout 秒数      headless：从程序启动算起过了这么久就停止评价（1到1000000）\n"
           "  --qq 号码           你自己的QQ号码，只能是数字\n"
           "  --text 评价内容     评价内容：GBK中最多222字节（一个汉字占2字节），不能有控制\n"
           "                      字符，也不能有GBK表示不了的字符（如表情符号）\n"
           "  --texts 文件        headless：轮流使用的评价内容，一行一条（UTF-8），每行都按\n"
           "                      --text 的规则检查\n"
           "  --buyer             作为买家评价（不写时作为卖家）\n"
           "  --settings 文件     用这个设置文件，而不是程序旁边的 sys.ini，或者没有时用户\n"
           "                      配置文件夹里的 sys.ini\n"
           "  --browser-data 文件夹\n"
           "                      浏览器保存登录、缓存和其他数据的地方（默认：用户数据文件夹\n"
           "                      里的 browser）\n"
           "  --history 文件      评价记录（CSV），而不是用户数据文件夹里的 history.csv\n"
           "  --dump 文件         保存最后读到的评价列表页的文件，而不是用户数据文件夹里的\n"
           "                      infomation.txt\n"
           "  --verbose           同时印出浏览器引擎和网页自己的提示\n"
           "  --inspect 文件      把文件当作保存下来的评价列表页（GBK的HTML，和浏览器写出的\n"
           "                      一样）读取，每行一个JSON对象，印出评价时对每一行会提交\n"
           "                      什么；什么也不提交\n"
           "  --skip 文件         不评价名单：对方的QQ号码，一行一个（UTF-8），代替 sys.ini\n"
           "                      里的 [不评价名单]\n"
           "  --schedule HH:MM    每天这个时间用保存的设置在后台评价：在\n"
           "                      $XDG_CONFIG_HOME/systemd/user 里写一个 systemd 用户\n"
           "                      定时器和服务（bulkrate.timer、bulkrate.service），\n"
           "                      用户服务管理器运行时立即启用\n"
           "  --unschedule        取消每天的定时评价，删除它的定时器和服务\n"
           "  --account 名称      用这个账号的文件：它的设置、浏览器数据（它的登录）、评价\n"
           "                      记录和定时评价；--settings、--browser-data、--history 和\n"
           "                      --dump 仍然优先\n"
           "  --add-account 名称  添加一个账号：在用户数据文件夹里有自己的文件夹\n"
           "                      （accounts/名称）；--qq 保存它的QQ号码\n"
           "  --accounts          列出账号：名称、QQ号码、文件夹、上次评价、定时评价\n"
           "  --scheduled         headless：这次评价是定时启动的；没有完成时也在桌面上通知\n"
           "  --account-base URL, --shop-base URL, --chat-base URL\n"
           "                      市场的网站（协议和主机名，末尾不要“/”）；优先于 sys.ini\n"
           "                      的 [站点]\n"
           "  -h, --help          印出这个说明然后结束\n"
           "  --version           印出版本然后结束\n"
           "\n"
           "退出状态：\n"
           "  0   评价完成（headless；只剩不评价名单里对方的交易时也是），窗口被关闭，或者\n"
           "      再次启动时交给了正在运行的窗口\n"
           "  1   评价列表页不是评价列表（登录页或出错页）\n"
           "  2   程序没有开始：用法错误，输入被拒绝（评价内容为空或不能提交，没有QQ号码），\n"
           "      同一个浏览器数据文件夹上有另一个程序，浏览器数据文件夹锁不住\n"
           "  3   headless：--timeout 先到了\n"
           "  4   评价列表连续三次没有取得\n"
           "  5   只剩下评价不了的交易\n"
           "  6   SIGINT、SIGTERM、SIGQUIT 或 SIGHUP 停止了评价（先印出总结，结果还不知道的\n"
           "      评价记为结果未知）\n"
           "  7   评价列表说有交易在等，但一行也读不出\n"
           "  70  程序内部出错（评价像收到信号一样停止）\n";
}

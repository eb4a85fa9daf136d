// The program itself, run as a user runs it.

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "test_support.h"

namespace {

// The arguments are joined on as they stand, so a test must quote what a shell would split, such
// as a rating text with a blank in it.
ProgramRun runBulkrate(const std::string& arguments) { return runProgram(std::string(BULKRATE_BINARY) + " " + arguments); }

const std::string sample = std::string(BULKRATE_SAMPLES) + "/rating-list.html";

} // namespace

// Follows one deal from the command line to the printed address. The text arrives as UTF-8 and is
// sent as GBK, 很 becoming %BA%DC and the blank a "+". With --buyer the user's own 10001 stands as
// the buyer and the counterpart 20001 as the seller.
TEST(bulkrate_cli, inspect_prints_the_submissions_of_the_sample_page)
{
    const ProgramRun run = runBulkrate("--inspect " + sample + " --qq 10001 --text '很好 谢谢' --buyer");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"browser\": \"网页浏览框11\", \"url\": \"http://account.localhost:18080/cgi-bin/"
                           "evalrate/rated?sDealId=2023010112345678&"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ratecontent0=%BA%DC%BA%C3+%D0%BB%D0%BB&evalNums=1&nOperaterRole=0&nBuyerUin=10001&"
                           "nSellerUin=20001&nIsNewDeal=0"),
              std::string::npos);
    EXPECT_NE(run.out.find("\"title\": \"正品运动鞋男款42码\""), std::string::npos);
    EXPECT_NE(run.out.find("{\"rows\": 5, \"complete\": false}\n"), std::string::npos);
}

TEST(bulkrate_cli, options_override_the_site_bases)
{
    const ProgramRun run = runBulkrate("--inspect " + sample +
                                " --account-base http://a.test --shop-base http://s.test --chat-base http://c.test");
    // A page without a matching deal is no error: the rows are printed without an address and the
    // status stays 0.
    ASSERT_EQ(run.status, 0);
    // The sample links to the demo hosts, so no deal matches other hosts.
    EXPECT_EQ(run.out.find("\"url\": \"http"), std::string::npos) << run.out;
}

TEST(bulkrate_cli, the_settings_are_read_from_the_config_folder_unless_a_file_is_given)
{
    // A site base that is refused names the file it came from: so the
    // program says which settings file it read.
    TemporaryFolder folder;
    const auto config = folder / "config" / "bulkrate" / "sys.ini";
    std::filesystem::create_directories(config.parent_path());
    // The "/" at the end of this base is what gets it refused.
    ASSERT_TRUE(replaceFileBytes(config, G("[站点]\r\naccountBase=http://config.test/\r\n")));
    ASSERT_TRUE(replaceFileBytes(folder / "given.ini", G("[设置]\r\n评价QQ=10001\r\n")));
    const std::string environment = "XDG_CONFIG_HOME=" + (folder / "config").string() + " ";

    // 2>&1 brings the error output into run.out, where the path is looked for.
    const ProgramRun fromConfig = runProgram("{ " + environment + BULKRATE_BINARY + " --inspect " + sample + " 2>&1; }");
    EXPECT_EQ(fromConfig.status, 2) << fromConfig.out;
    EXPECT_NE(fromConfig.out.find(config.string()), std::string::npos) << fromConfig.out;

    // The environment still points to the folder with the refused base, so status 0 shows that the
    // given file was read in its place.
    const ProgramRun given = runProgram(environment + BULKRATE_BINARY + " --inspect " + sample + " --settings " +
                                        (folder / "given.ini").string());
    EXPECT_EQ(given.status, 0) << given.out;
}

// Covers a file that does not exist, an option without its value, an unknown option, a timeout
// that is no number and a refused site base. Standard output must stay empty, so that whoever
// reads the rows from it gets no error text among them.
TEST(bulkrate_cli, usage_errors_exit_with_status_two)
{
    const char* bad[] = {"--inspect /nonexistent/page.txt", "--inspect", "--frobnicate", "--headless --timeout x",
                         "--inspect x --account-base http://a.test/"};
    for (const char* arguments : bad) {
        const ProgramRun run = runBulkrate(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

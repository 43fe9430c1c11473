// The command line: what each argument list starts, prints and exits with.
#include <gtest/gtest.h>

#include <vector>

#include "app/cmdline.h"

namespace {

struct Case {
    std::vector<const char *> args; // after the program name
    CommandAction action;
    int fullscreen;
    const char *out; // a piece of standard output, "" for none
    const char *err; // a piece of standard error, "" for none
};

const Case cases[] = {
    {{}, COMMAND_RUN, -1, "", ""},
    {{"--fullscreen"}, COMMAND_RUN, 1, "", ""},
    {{"--window"}, COMMAND_RUN, 0, "", ""},
    {{"--fullscreen", "--window"}, COMMAND_RUN, 0, "", ""}, // the last one holds
    {{"--help"}, COMMAND_EXIT_OK, -1, "Usage: vexidor", ""},
    {{"--window", "--help"}, COMMAND_EXIT_OK, 0, "--fullscreen", ""},
    {{"--version"}, COMMAND_EXIT_OK, -1, "vexidor ", ""},
    {{"--bogus"}, COMMAND_EXIT_USAGE, -1, "", "unknown option '--bogus'"},
    {{"--window", "extra"}, COMMAND_EXIT_USAGE, 0, "", "Usage: vexidor"},
    {{"-"}, COMMAND_EXIT_USAGE, -1, "", "unknown option '-'"},
    {{"--fullscreenx"}, COMMAND_EXIT_USAGE, -1, "", "unknown option"},
    {{"--window=1"}, COMMAND_EXIT_USAGE, -1, "", "unknown option"}, // a switch takes no value
    {{""}, COMMAND_EXIT_USAGE, -1, "", "Usage: vexidor"},
};

} // namespace

class CommandLineTest : public ::testing::Test {
protected:
    void TearDown() override { resetcommandline(); }
};

TEST_F(CommandLineTest, ArgumentTable)
{
    for (const Case &c : cases) {
        std::vector<const char *> argv{"vexidor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        for (const char *a : c.args)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        std::string out, err;
        EXPECT_EQ(parsecommandline(int(argv.size()), argv.data(), out, err), c.action);
        EXPECT_EQ(commandline.fullscreen, c.fullscreen);
        if (*c.out)
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
        if (*c.err)
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

// A second parse starts from the defaults, not from the first one's answers.
TEST_F(CommandLineTest, ParseStartsFresh)
{
    std::string out, err;
    const char *first[] = {"vexidor", "--fullscreen"};
    parsecommandline(2, first, out, err);
    const char *second[] = {"vexidor"};
    EXPECT_EQ(parsecommandline(1, second, out, err), COMMAND_RUN);
    EXPECT_EQ(commandline.fullscreen, -1);
}

TEST_F(CommandLineTest, UsageNamesEveryOption)
{
    std::string u = usagetext();
    for (const char *o : {"--fullscreen", "--window", "--help", "--version"})
        EXPECT_NE(u.find(o), std::string::npos) << o;
}

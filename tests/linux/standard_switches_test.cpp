// "--version" and "--help" are found wherever they stand and answered before
// anything else; the utility's own switches, its help switches among them,
// are left to the run.
#include "programs/keston/standard_switches.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct SwitchCase {
    std::vector<const char*> arguments;  // after the program name
    StandardSwitch expected;
};

StandardSwitch find_in(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"keston"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return find_standard_switch(static_cast<int>(argv.size()), argv.data());
}

TEST(StandardSwitchesTest, OnlyTheTwoLongSwitchesAreTakenAndTheFirstOneWins) {
    const SwitchCase cases[] = {
        {{}, StandardSwitch::NONE},
        {{"--version"}, StandardSwitch::VERSION},
        {{"--help"}, StandardSwitch::HELP},
        {{"-NIC=1", "-DUMP", "--help"}, StandardSwitch::HELP},
        {{"--version", "--help"}, StandardSwitch::VERSION},
        {{"--help", "--version"}, StandardSwitch::HELP},
        // The utility's own switches, and near misses, go to the run.
        {{"-?"}, StandardSwitch::NONE},
        {{"-HELP"}, StandardSwitch::NONE},
        {{"/?"}, StandardSwitch::NONE},
        {{"-version"}, StandardSwitch::NONE},
        {{"--HELP"}, StandardSwitch::NONE},
        {{"--versions"}, StandardSwitch::NONE},
        {{"--help=all"}, StandardSwitch::NONE},
    };
    for (const SwitchCase& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) shown += std::string(" ") + argument;
        EXPECT_EQ(find_in(c.arguments), c.expected) << "keston" << shown;
    }
}

std::string answer(StandardSwitch found, int& code) {
    FILE* out = tmpfile();
    code = answer_standard_switch(found, out);
    std::string text(static_cast<size_t>(ftell(out)), '\0');
    rewind(out);
    EXPECT_EQ(fread(text.data(), 1, text.size(), out), text.size());
    fclose(out);
    return text;
}

TEST(StandardSwitchesTest, VersionIsOneLineWithTheProjectsVersion) {
    int code = -1;
    EXPECT_EQ(answer(StandardSwitch::VERSION, code), std::string("keston ") + KESTON_VERSION_TEXT + "\n");
    EXPECT_EQ(code, 0);
}

TEST(StandardSwitchesTest, HelpPointsToTheHelpPagesAndTheManualWithinEightyColumns) {
    int code = -1;
    const std::string help = answer(StandardSwitch::HELP, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(help.rfind("Usage: keston ", 0), 0U) << help;
    EXPECT_NE(help.find("keston -?"), std::string::npos) << help;
    EXPECT_NE(help.find("man keston"), std::string::npos) << help;
    ASSERT_EQ(help.back(), '\n');
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
}

}  // namespace

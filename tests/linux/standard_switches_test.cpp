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

// Puts the program name at index 0, as main receives it. No null pointer follows the last
// argument, so the search must stay within argc.
StandardSwitch find_in(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"keston"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return find_standard_switch(static_cast<int>(argv.size()), argv.data());
}

// The match is exact and case-sensitive: "--versions" and "--help=all" would pass a mere prefix
// test, and "--HELP" one that ignores case.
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

// Captures the answer through a temporary file and hands the exit code back in `code`. The
// position after writing is the text's length, so it has to be read before the rewind.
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
    // Starts at -1 so that the 0 expected below can only come from the call.
    int code = -1;
    EXPECT_EQ(answer(StandardSwitch::VERSION, code), std::string("keston ") + KESTON_VERSION_TEXT + "\n");
    EXPECT_EQ(code, 0);
}

TEST(StandardSwitchesTest, HelpPointsToTheHelpPagesAndTheManualWithinEightyColumns) {
    int code = -1;
    const std::string help = answer(StandardSwitch::HELP, code);
    EXPECT_EQ(code, 0);
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(help.rfind("Usage: keston ", 0), 0U) << help;
    EXPECT_NE(help.find("keston -?"), std::string::npos) << help;
    EXPECT_NE(help.find("man keston"), std::string::npos) << help;
    ASSERT_EQ(help.back(), '\n');
    std::istringstream lines(help);
    // getline drops the line end, so 79 counts the visible characters and leaves the last of
    // eighty columns free.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
}

struct AccessCase {
    std::vector<const char*> arguments;
    // When false, `access` is not compared, but `left` still is: a bad switch is taken out too.
    // "--access" does not use the next argument as its value, so "driver" stays.
    bool good;
    EepromAccess access;
    std::vector<std::string> left;  // what the run is given
};

// "--access=..." is taken out wherever it stands, the last one counts, and
// the run never sees it; anything else stays as and where it was.
TEST(StandardSwitchesTest, AccessIsTakenOutOfTheArguments) {
    const AccessCase cases[] = {
        {{}, true, EepromAccess::AUTOMATIC, {}},
        {{"-NIC=1", "-DUMP"}, true, EepromAccess::AUTOMATIC, {"-NIC=1", "-DUMP"}},
        {{"--access=driver", "-NIC=1"}, true, EepromAccess::DRIVER, {"-NIC=1"}},
        {{"-NIC=1", "--access=registers", "-RW", "5"}, true, EepromAccess::REGISTERS, {"-NIC=1", "-RW", "5"}},
        {{"--access=registers", "--access=driver"}, true, EepromAccess::DRIVER, {}},
        {{"--access=DRIVER"}, false, EepromAccess::AUTOMATIC, {}},
        {{"--access", "driver"}, false, EepromAccess::AUTOMATIC, {"driver"}},
        {{"--access="}, false, EepromAccess::AUTOMATIC, {}},
        // The utility's own arguments that only look alike go to the run.
        {{"-access=driver", "/ACCESS=DRIVER"}, true, EepromAccess::AUTOMATIC, {"-access=driver", "/ACCESS=DRIVER"}},
    };
    for (const AccessCase& c : cases) {
        // Holds writable copies, since the call takes char pointers. It must be complete before
        // the pointers are collected, because growing the vector could move the strings.
        std::vector<std::string> storage{"keston"};
        storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : storage) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The closing null is not counted: with two arguments argv has four entries and argc is 3.
        int argc = static_cast<int>(argv.size()) - 1;
        // Starts as REGISTERS so that an expected AUTOMATIC has to be set by the call.
        EepromAccess access = EepromAccess::REGISTERS;
        const char* bad = nullptr;
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(take_access_switch(argc, argv.data(), access, bad), c.good) << shown;
        EXPECT_EQ(bad != nullptr, !c.good) << shown;
        if (c.good) {
            EXPECT_EQ(access, c.access) << shown;
        }
        // The call lowers argc as it removes switches: for "--access=driver -NIC=1" it goes from 3
        // to 2, leaving only "-NIC=1".
        const std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left) << shown;
        // The null terminator has to move down with the arguments, so argv[argc] is still null
        // after a removal.
        EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr) << shown;
    }
}

}  // namespace

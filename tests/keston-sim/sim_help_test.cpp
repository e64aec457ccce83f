// keston-sim's --help, --version and manual page: the help names exactly the
// options keston-sim takes, the manual page documents every one of them, and
// the version is the one the utility's banner shows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "sim_runner.h"

using namespace testing_support;

namespace {

struct HelpOption {
    std::string name;
    bool takes_file;
};

// The option lines of the help: "  --name" or "  --name FILE", then the text.
std::vector<HelpOption> help_options(const std::string& help) {
    std::vector<HelpOption> options;
    const std::regex line(R"(^  (--[a-z-]+)( [A-Z][A-Za-z.]*)?( |$))");
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) options.push_back({match[1], match[2].matched});
    }
    return options;
}

// The options the manual page's OPTIONS section describes (".B \-\-name" or ".BI \-\-name").
std::set<std::string> manual_options() {
    std::ifstream page(KESTON_SIM_MANUAL);
    std::set<std::string> options;
    bool in_options = false;
    const std::regex entry(R"(^\.BI? \\-\\-([a-z\\-]+))");
    for (std::string text; std::getline(page, text);) {
        if (text.rfind(".SH", 0) == 0) in_options = text == ".SH OPTIONS";
        std::smatch match;
        if (in_options && std::regex_search(text, match, entry)) {
            options.insert("--" + std::regex_replace(match[1].str(), std::regex(R"(\\-)"), "-"));
        }
    }
    return options;
}

TEST(SimHelpTest, NamesEveryOptionAndOnlyOptionsKestonSimTakes) {
    SimRunner sim;
    const ProcessResult help = sim.run_raw({"--help"});
    ASSERT_EQ(help.exit_code, 0) << help.err;
    EXPECT_EQ(help.err, "");
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << "too wide: " << line;
    const std::vector<HelpOption> options = help_options(help.out);
    ASSERT_GE(options.size(), 7u) << help.out;

    std::set<std::string> named;
    for (const HelpOption& option : options) {
        named.insert(option.name);
        // Taken (with its file name): the --help after it is still reached.
        std::vector<std::string> args = {option.name};
        if (option.takes_file) args.push_back("file");
        args.push_back("--help");
        const ProcessResult taken = sim.run_raw(args);
        EXPECT_EQ(taken.exit_code, 0) << option.name << ": " << taken.err;
    }
    const ProcessResult unknown = sim.run_raw({"--no-such-option", "--help"});
    EXPECT_EQ(unknown.exit_code, 64) << "an option the help does not name is refused";
    EXPECT_EQ(manual_options(), named) << "keston-sim(1) documents the options the help names";
}

TEST(SimHelpTest, VersionIsTheUtilitysVersion) {
    SimRunner sim;
    const ProcessResult version = sim.run_raw({"--version"});
    ASSERT_EQ(version.exit_code, 0) << version.err;
    std::smatch number;
    ASSERT_TRUE(std::regex_match(version.out, number, std::regex("keston-sim ([0-9]+\\.[0-9]+)\n"))) << version.out;
    const ProcessResult run = sim.run_raw({});
    EXPECT_NE(run.out.find("[KESTON ver " + number[1].str() + " "), std::string::npos) << run.out;
}

}  // namespace

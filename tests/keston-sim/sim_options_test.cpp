// keston-sim's command line: its options before the utility's arguments,
// which pass through untouched whatever they look like.
#include "programs/keston-sim/sim_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* name;
    std::vector<std::string> args;  // after the program name
    bool accepted;
    std::string machine_file;
    bool report;
    std::vector<std::string> program_arguments;
};

const ParseCase PARSE_CASES[] = {
    {"readme_job",
     {"--machine", "pc.json", "--", "-NIC=1", "factory64.img", "addresses.txt"},
     true,
     "pc.json",
     false,
     {"-NIC=1", "factory64.img", "addresses.txt"}},
    {"utility_switch_ends_options",
     {"--machine", "pc.json", "-NIC=1", "/BD"},
     true,
     "pc.json",
     false,
     {"-NIC=1", "/BD"}},
    {"options_after_utility_switch_are_the_utilitys",
     {"-NIC=1", "--machine", "x.json", "--report"},
     true,
     "",
     false,
     {"-NIC=1", "--machine", "x.json", "--report"}},
    {"slash_switch_first", {"/BD", "--report"}, true, "", false, {"/BD", "--report"}},
    {"separator_is_dropped_once", {"--report", "--", "--", "--help"}, true, "", true, {"--", "--help"}},
    {"separator_after_utility_argument_is_kept", {"-ALL", "--", "x"}, true, "", false, {"-ALL", "--", "x"}},
    {"short_help_is_the_utilitys", {"--report", "-?", "-h"}, true, "", true, {"-?", "-h"}},
    {"nothing_for_the_utility", {"--report"}, true, "", true, {}},
    {"empty_argument_is_the_utilitys", {"", "--report"}, true, "", false, {"", "--report"}},
    {"unknown_option", {"--bogus", "-ALL"}, false, "", false, {}},
    {"option_with_a_value_glued_on", {"--report=1"}, false, "", false, {}},
    {"machine_without_file", {"--machine"}, false, "", false, {}},
    {"trace_without_file", {"--report", "--trace"}, false, "", false, {}},
    // A file name is neither empty nor a switch: an empty machine file name
    // would run the built-in PC, and a switch taken for the trace's name
    // would be missing from the utility's arguments.
    {"machine_file_name_empty", {"--machine", "", "-NIC=1"}, false, "", false, {}},
    {"trace_name_empty", {"--trace", "", "-NIC=1"}, false, "", false, {}},
    {"trace_name_is_a_switch", {"--machine", "pc.json", "--trace", "-NIC=1", "-BD"}, false, "", false, {}},
    {"machine_file_name_is_a_dash", {"--machine", "-", "-NIC=1"}, false, "", false, {}},
    {"machine_file_name_is_an_option", {"--machine", "--report"}, false, "", false, {}},
    {"file_named_like_a_switch_with_a_folder",
     {"--machine", "./-pc.json", "-NIC=1"},
     true,
     "./-pc.json",
     false,
     {"-NIC=1"}},
};

class SimOptionsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SimOptionsParse, SplitsKestonSimsOptionsFromTheUtilitys) {
    const ParseCase& c = GetParam();
    std::vector<std::string> storage = {"keston-sim"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    vpc::SimOptions options;
    const bool accepted = vpc::parse_sim_options(static_cast<int>(argv.size() - 1), argv.data(), options, errors);
    const long error_bytes = std::ftell(errors);
    std::fclose(errors);

    ASSERT_EQ(accepted, c.accepted);
    if (!accepted) {
        EXPECT_GT(error_bytes, 0) << "a refusal says why";
        return;
    }
    EXPECT_EQ(error_bytes, 0);
    EXPECT_EQ(options.machine_file, c.machine_file);
    EXPECT_EQ(options.report, c.report);
    EXPECT_EQ(options.program_arguments, c.program_arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimOptionsParse, testing::ValuesIn(PARSE_CASES),
                         [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

}  // namespace

// A run whose standard output cannot be written: the utility's report is
// lost, so keston-sim must end with 8 and say so on standard error, whatever
// the run itself did, never with the 0 of a run that was seen to succeed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

constexpr const char* CLOSED = nullptr;

// Runs keston-sim with standard output on `output` (CLOSED: no descriptor
// 1 at all) and standard error collected.
testing_support::ProcessResult run_with_output(const char* output, const std::vector<std::string>& args) {
    return testing_support::run_in_child([&] {
        close(1);
        if (output != CLOSED && open(output, O_WRONLY) != 1) _exit(127);
        std::vector<char*> argv{const_cast<char*>(KESTON_SIM_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KESTON_SIM_PATH, argv.data());
    });
}

struct LostOutputCase {
    const char* name;
    const char* output;
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // standard error, whole
};

const std::string LOST = "keston-sim: standard output could not be written (";
const std::string INCOMPLETE = "); the run's report is incomplete.\n";

const LostOutputCase LOST_OUTPUT_CASES[] = {
    {"word_shown_to_a_full_disk",
     "/dev/full",
     {"--", "-NIC=1", "-RW", "3"},
     8,
     LOST + "No space left on device" + INCOMPLETE},
    {"word_shown_to_a_closed_descriptor",
     CLOSED,
     {"--", "-NIC=1", "-RW", "3"},
     8,
     LOST + "Bad file descriptor" + INCOMPLETE},
    {"refused_command_line_to_a_full_disk",
     "/dev/full",
     {"--", "-NIC=1", "-XYZ"},
     8,
     LOST + "No space left on device" + INCOMPLETE},
    {"word_shown_where_it_goes_out", "/dev/null", {"--", "-NIC=1", "-RW", "3"}, 0, ""},
    {"refused_command_line_where_it_goes_out", "/dev/null", {"--", "-NIC=1", "-XYZ"}, 3, ""},
};

class LostOutputTest : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutputTest, ALostReportEndsWithEightAndAMessage) {
    const LostOutputCase& c = GetParam();
    const testing_support::ProcessResult outcome = run_with_output(c.output, c.args);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Outputs, LostOutputTest, ::testing::ValuesIn(LOST_OUTPUT_CASES),
                         [](const ::testing::TestParamInfo<LostOutputCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace

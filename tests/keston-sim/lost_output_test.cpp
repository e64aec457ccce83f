// A run whose standard output cannot be written: the utility's report is
// lost, so keston-sim must end with 8 and say so on standard error, whatever
// the run itself did, never with the 0 of a run that was seen to succeed.
// keston-sim's own answers (help, version, a machine file, an inspection)
// end with 74 then. A reader that went away (a pipe into head) is no
// different: the run goes to its end, the log and the machine file are
// written, and the loss is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "machine_json.h"
#include "process.h"
#include "temp_dir.h"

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
constexpr int EX_IO_ERROR = 74;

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
    {"version_to_a_full_disk", "/dev/full", {"--version"}, EX_IO_ERROR, LOST + "No space left on device).\n"},
    {"help_to_a_closed_descriptor", CLOSED, {"--help"}, EX_IO_ERROR, LOST + "Bad file descriptor).\n"},
    {"machine_to_a_full_disk", "/dev/full", {"--print-machine"}, EX_IO_ERROR, LOST + "No space left on device).\n"},
    {"inspection_to_a_closed_descriptor", CLOSED, {"--inspect"}, EX_IO_ERROR, LOST + "Bad file descriptor).\n"},
    {"inspection_where_it_goes_out", "/dev/null", {"--inspect"}, 0, ""},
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

// keston-sim in `folder` with its standard output into a pipe that nobody
// reads any more.
testing_support::ProcessResult run_into_a_closed_pipe(const std::string& folder, const std::vector<std::string>& args) {
    return testing_support::run_in_child([&] {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], 1) != 1 || chdir(folder.c_str()) != 0) _exit(127);
        close(ends[0]);
        close(ends[1]);
        std::vector<char*> argv{const_cast<char*>(KESTON_SIM_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KESTON_SIM_PATH, argv.data());
    });
}

TEST(ClosedPipe, TheRunGoesToItsEndAndTheLossIsTold) {
    testing_support::TempDir dir;
    nlohmann::json machine = testing_support::machine_json();
    machine["functions"].push_back(testing_support::adapter_function(0, 3, 0, testing_support::valid_image(64)));
    machine["date"] = "1999-06-15";
    dir.write("pc.json", machine.dump());
    dir.write("eelog.dat", "024858AA0001\r\n");
    const testing_support::ProcessResult outcome =
        run_into_a_closed_pipe(dir.path().string(), {"--machine", "pc.json", "--", "-NIC=1", "-A", "eelog.dat"});
    EXPECT_EQ(outcome.exit_code, 8);
    EXPECT_EQ(outcome.err, LOST + "Broken pipe" + INCOMPLETE);
    EXPECT_EQ(dir.read("eelog.dat"), "024858AA0001\t6/15/1999\r\n");
    const std::vector<uint16_t> words = testing_support::eeprom_words(nlohmann::json::parse(dir.read("pc.json")), 0);
    EXPECT_EQ(words.at(1), 0xAA58) << "the card holds the address the log dated";
    EXPECT_EQ(words.at(2), 0x0100);
}

}  // namespace

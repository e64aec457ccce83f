// KESTON.CMD on the bench stick's BIOS path: which first lines become the
// arguments of KESTON.COM in a batch file, and which are refused because the
// run would not be KESTON.COM's as written.
#include "platforms/dos/command_batch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandFileCase {
    const char* name;
    std::string bytes;  // the file's first bytes
    BatchLineCheck check;
    size_t length;  // of the first line
};

void PrintTo(const CommandFileCase& c, std::ostream* os) { *os << c.name; }

const std::string LONGEST(BATCH_LINE_CHARS, 'a');

const CommandFileCase COMMAND_FILE_CASES[] = {
    {"arguments", "-NIC=1 IMAGE.IMG EELOG.DAT\r\n", BATCH_LINE_TAKEN, 26},
    {"second_line_is_never_run", "-NIC=1 -DUMP\r\nDEL *.*\r\n", BATCH_LINE_TAKEN, 12},
    {"ctrl_z_ends_it", "-NIC=1 -DUMP\x1A", BATCH_LINE_TAKEN, 12},
    {"the_longest_line", LONGEST + "\r\n", BATCH_LINE_TAKEN, BATCH_LINE_CHARS},
    {"empty_file", "", BATCH_LINE_NO_ARGUMENTS, 0},
    {"ctrl_z_alone", "\x1A", BATCH_LINE_NO_ARGUMENTS, 0},
    {"blank_first_line", "\r\n-NIC=1 -DUMP\r\n", BATCH_LINE_NO_ARGUMENTS, 0},
    {"blanks_and_tabs", " \t  \r\n", BATCH_LINE_NO_ARGUMENTS, 4},
    {"one_character_too_long", LONGEST + "b", BATCH_LINE_TOO_LONG, BATCH_LINE_CHARS + 1},
    {"redirection_of_the_output", "-NIC=1 -DUMP > NUL\r\n", BATCH_LINE_DOS_TEXT, 18},
    {"redirection_of_the_input", "-NIC=1 -HELP < KEYS.TXT\r\n", BATCH_LINE_DOS_TEXT, 23},
    {"pipe", "-NIC=1 -DUMP | MORE\r\n", BATCH_LINE_DOS_TEXT, 19},
    {"variable", "-NIC=%1 IMAGE.IMG EELOG.DAT\r\n", BATCH_LINE_DOS_TEXT, 27},
    {"nul", std::string("-NIC=1\0 -DUMP\r\n", 15), BATCH_LINE_DOS_TEXT, 13},
};

class BatchLineTest : public ::testing::TestWithParam<CommandFileCase> {};

TEST_P(BatchLineTest, TakesOnlyALineThatDosRunsAsItStands) {
    const CommandFileCase& c = GetParam();
    const BatchLine line = batch_line_check(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(line.check, c.check);
    EXPECT_EQ(line.length, c.length);
    if (c.check != BATCH_LINE_TAKEN) {
        const std::string refusal = batch_line_refusal(c.check);
        EXPECT_NE(refusal, "");
        EXPECT_LT(refusal.size(), 80u) << "one line of the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, BatchLineTest, ::testing::ValuesIn(COMMAND_FILE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace

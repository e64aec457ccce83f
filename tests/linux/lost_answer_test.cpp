// keston's answers to "--version" and "--help" on an output that cannot take
// them (a full disk, a closed descriptor, a reader gone): exit status 8 and
// a line on standard error, never the 0 of an answer that was given. Only
// these two answers run keston on this machine: they touch no hardware.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "process.h"

namespace {

constexpr const char* CLOSED = nullptr;
constexpr const char* READER_GONE = "|";

testing_support::ProcessResult answer_into(const char* output, const char* argument) {
    return testing_support::run_in_child([&] {
        int ends[2];
        if (output == READER_GONE) {
            if (pipe(ends) != 0 || dup2(ends[1], 1) != 1) _exit(127);
            close(ends[0]);
            close(ends[1]);
        } else {
            close(1);
            if (output != CLOSED && open(output, O_WRONLY) != 1) _exit(127);
        }
        execl(KESTON_PATH, KESTON_PATH, argument, static_cast<char*>(nullptr));
    });
}

TEST(LostAnswer, EndsWithEightAndAMessage) {
    const std::string lost = "keston: standard output could not be written (";
    const struct {
        const char* output;
        const char* argument;
        int exit_code;
        std::string err;
    } cases[] = {
        {"/dev/full", "--version", 8, lost + "No space left on device).\n"},
        {CLOSED, "--help", 8, lost + "Bad file descriptor).\n"},
        {READER_GONE, "--help", 8, lost + "Broken pipe).\n"},
        {"/dev/null", "--version", 0, ""},
    };
    for (const auto& c : cases) {
        const testing_support::ProcessResult outcome = answer_into(c.output, c.argument);
        EXPECT_EQ(outcome.exit_code, c.exit_code) << c.argument;
        EXPECT_EQ(outcome.err, c.err) << c.argument;
    }
}

}  // namespace

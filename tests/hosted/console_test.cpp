// The hosted console against real pipes, files and pseudo-terminals: what
// reaches standard output, how many bytes one key wait takes, and that the
// operator's terminal is always handed back as it was.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platforms/hosted/console_hooks.h"

namespace {

using namespace std::chrono_literals;

constexpr auto HANG_GUARD = 10s;  // only against a test that would hang
constexpr int POLL_ROUNDS = 10000;

// Puts another file on one of the standard descriptors for the test's
// duration (-1 closes it).
class FdSwap {
   public:
    FdSwap(int fd, int replacement) : fd_(fd), saved_(dup(fd)) {
        if (replacement < 0) {
            close(fd);
        } else {
            dup2(replacement, fd);
        }
    }
    ~FdSwap() {
        dup2(saved_, fd_);
        close(saved_);
    }

   private:
    int fd_;
    int saved_;
};

std::string read_available(int fd) {
    std::string text;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN) != 0) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    bool usable() const { return slave >= 0; }
};

// A key wait has begun once the terminal delivers bytes without waiting for
// a whole line.
bool in_key_mode(int fd) {
    termios mode{};
    return tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

bool wait_for_key_mode(int fd) {
    for (int round = 0; round < POLL_ROUNDS; ++round) {
        if (in_key_mode(fd)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void expect_same_mode(const termios& before, int fd) {
    termios after{};
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
}

// Input waiting on a pipe or a file: one wait takes one byte, and the end of
// input or an unreadable descriptor counts as a key.
struct PipeKeyCase {
    const char* title;
    std::string input;
    bool writer_open;  // keep the pipe's write end open after the input
    std::string left_after_one_wait;
};

const PipeKeyCase PIPE_KEY_CASES[] = {
    {"TwoLetters", "ab", false, "b"},
    {"TwoNewlines", "\n\n", true, "\n"},
    {"EscapeSequence", "\x1b[A", true, "[A"},
    {"EndOfInput", "", false, ""},
};

class PipeKeys : public testing::TestWithParam<PipeKeyCase> {};

TEST_P(PipeKeys, OneWaitTakesOneByte) {
    const PipeKeyCase& c = GetParam();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    if (!c.writer_open) close(ends[1]);
    {
        FdSwap input(STDIN_FILENO, ends[0]);
        console_wait_key();
    }
    if (c.writer_open) close(ends[1]);
    EXPECT_EQ(read_available(ends[0]), c.left_after_one_wait);
    close(ends[0]);
}

INSTANTIATE_TEST_SUITE_P(Input, PipeKeys, testing::ValuesIn(PIPE_KEY_CASES),
                         [](const testing::TestParamInfo<PipeKeyCase>& param) { return param.param.title; });

TEST(HostedConsole, ClosedInputCountsAsKey) {
    FdSwap input(STDIN_FILENO, -1);
    console_wait_key();
    SUCCEED();  // reaching this line is the point: no hang, no crash
}

TEST(HostedConsole, RedirectedOutputHoldsExactlyTheText) {
    char name[] = "/tmp/keston-console-XXXXXX";
    const int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    std::string text(100000, 'x');
    text[5] = '\0';  // written by length, not up to a NUL
    text += "\r\n";
    {
        FdSwap output(STDOUT_FILENO, file);
        console_clear();
        console_write(text.data(), text.size());
    }
    lseek(file, 0, SEEK_SET);
    std::string written;
    char buffer[8192];
    ssize_t count;
    while ((count = read(file, buffer, sizeof buffer)) > 0) written.append(buffer, static_cast<size_t>(count));
    close(file);
    EXPECT_EQ(written, text);
}

// Once a write to standard output has failed, nothing more is written, so
// that what reached the file never reads as whole with a piece missing; the
// first error is kept for the end of the run. The console remembers it for
// the rest of the process, so the writes happen in a child.
TEST(HostedConsole, NothingIsWrittenAfterTheOutputWasLost) {
    int later_output[2];
    ASSERT_EQ(pipe(later_output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0) _exit(2);
        dup2(full, STDOUT_FILENO);
        const bool clean_before = hosted_console_output_error() == 0;
        console_write("lost", 4);
        const int error = hosted_console_output_error();
        dup2(later_output[1], STDOUT_FILENO);
        console_write("later", 5);
        _exit(clean_before && error == ENOSPC && hosted_console_output_error() == ENOSPC ? 0 : 1);
    }
    close(later_output[1]);
    int status = 0;
    waitpid(child, &status, 0);
    std::string written;
    char buffer[64];
    ssize_t count;
    while ((count = read(later_output[0], buffer, sizeof buffer)) > 0)
        written.append(buffer, static_cast<size_t>(count));
    close(later_output[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not kept as ENOSPC";
    EXPECT_EQ(written, "");
}

TEST(HostedConsole, ClearOnTerminalBlanksScreenAndHomesCursor) {
    Pty pty;
    if (!pty.usable()) GTEST_SKIP() << "no pseudo-terminal here";
    {
        FdSwap output(STDOUT_FILENO, pty.slave);
        console_clear();
    }
    EXPECT_EQ(read_available(pty.master), "\x1b[0m\x1b[H\x1b[2J");
}

// A wait on the terminal: one key without Enter ends it, nothing is echoed,
// the whole byte sequence of one key is taken, and the mode is restored.
TEST(HostedConsole, TerminalKeyWaitIsSilentAndRestoresMode) {
    Pty pty;
    if (!pty.usable()) GTEST_SKIP() << "no pseudo-terminal here";
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    ASSERT_NE(before.c_lflag & ECHO, 0u);
    FdSwap input(STDIN_FILENO, pty.slave);
    auto wait = std::async(std::launch::async, console_wait_key);
    const bool key_mode = wait_for_key_mode(pty.slave);
    ASSERT_EQ(write(pty.master, "\x1b[A", 3), 3);
    if (!key_mode || wait.wait_for(HANG_GUARD) != std::future_status::ready) {
        ASSERT_EQ(write(pty.master, "\n\n", 2), 2);  // free the waiting thread before failing
        FAIL() << "the key wait did not end on a key without Enter";
    }
    expect_same_mode(before, pty.slave);
    EXPECT_EQ(read_available(pty.master), "") << "the key was echoed";
    int pending = -1;
    ASSERT_EQ(ioctl(pty.slave, FIONREAD, &pending), 0);
    EXPECT_EQ(pending, 0) << "part of the key was left for the next wait";
}

// The operator ends the program during a wait: the terminal must not be left
// without echo.
TEST(HostedConsole, SignalDuringKeyWaitRestoresMode) {
    Pty pty;
    if (!pty.usable()) GTEST_SKIP() << "no pseudo-terminal here";
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pty.slave, STDIN_FILENO);
        console_wait_key();
        _exit(0);
    }
    const bool waiting = wait_for_key_mode(pty.slave);
    kill(child, waiting ? SIGTERM : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(waiting) << "the child never put the terminal into key mode";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    expect_same_mode(before, pty.slave);
}

}  // namespace

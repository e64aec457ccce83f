// The console of the hosted builds (the virtual PC and Linux): standard output
// and standard input of the process, with the terminal handled when there is
// one and plain bytes when input or output is redirected.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platforms/hosted/console_hooks.h"

namespace {

constexpr int STDIN = 0;
constexpr int STDOUT = 1;
// Reset attributes (light grey on black), cursor home, erase the screen.
constexpr char CLEAR_SEQUENCE[] = "\x1b[0m\x1b[H\x1b[2J";
// A key that sends several bytes (arrows, function keys) arrives from the
// terminal in one read of this size and counts as one key.
constexpr size_t KEY_BYTES = 32;
constexpr int SIGNALS_THAT_END[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal as the operator had it, while a key wait has changed it.
termios saved_terminal;
volatile sig_atomic_t terminal_changed = 0;
bool exit_hook_installed = false;
ConsoleClearHook after_clear = nullptr;
// The error of the first write to standard output that failed; 0 while all
// went out. Once text is lost, what follows it is not written either: output
// with a gap in it would read as whole.
int output_error = 0;
struct sigaction saved_actions[sizeof SIGNALS_THAT_END / sizeof SIGNALS_THAT_END[0]];
struct sigaction saved_stop_action;

void restore_terminal() {
    if (terminal_changed) {
        tcsetattr(STDIN, TCSANOW, &saved_terminal);
        terminal_changed = 0;
    }
}

void enter_key_mode() {
    termios key_mode = saved_terminal;
    key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    terminal_changed = 1;
    tcsetattr(STDIN, TCSANOW, &key_mode);
}

// Only async-signal-safe calls here: give the operator the terminal back,
// then let the signal do what it would have done.
void on_ending_signal(int signal_number) {
    restore_terminal();
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Ctrl-Z during a key wait: stop with the terminal restored, take the key
// mode again when continued.
void on_stop_signal(int) {
    const int saved_errno = errno;
    restore_terminal();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // blocked while its handler runs
    raise(SIGTSTP);
    // Continued.
    struct sigaction again {};
    again.sa_handler = on_stop_signal;
    again.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &again, nullptr);
    if (tcgetattr(STDIN, &saved_terminal) == 0) enter_key_mode();
    errno = saved_errno;
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof SIGNALS_THAT_END / sizeof SIGNALS_THAT_END[0]; ++i) {
        sigaction(SIGNALS_THAT_END[i], &action, &saved_actions[i]);
    }
    action.sa_handler = on_stop_signal;
    sigaction(SIGTSTP, &action, &saved_stop_action);
}

void remove_signal_handlers() {
    for (size_t i = 0; i < sizeof SIGNALS_THAT_END / sizeof SIGNALS_THAT_END[0]; ++i) {
        sigaction(SIGNALS_THAT_END[i], &saved_actions[i], nullptr);
    }
    sigaction(SIGTSTP, &saved_stop_action, nullptr);
}

// End of input and read errors count as a key, so a run without input never
// hangs.
void read_key(size_t bytes) {
    char key[KEY_BYTES];
    while (read(STDIN, key, bytes) < 0 && errno == EINTR) {
    }
}

void wait_key_on_terminal() {
    if (!exit_hook_installed) {
        atexit(restore_terminal);
        exit_hook_installed = true;
    }
    install_signal_handlers();
    enter_key_mode();
    read_key(KEY_BYTES);
    restore_terminal();
    remove_signal_handlers();
}

}  // namespace

void console_write(const char* text, size_t length) {
    while (length > 0 && output_error == 0) {
        const ssize_t written = write(STDOUT, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            output_error = written < 0 ? errno : EIO;  // closed descriptor, full disk, lost device
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

int hosted_console_output_error() { return output_error; }

void console_clear() {
    // Redirected output gets exactly the program's text, no control sequences.
    if (isatty(STDOUT)) console_write(CLEAR_SEQUENCE, sizeof CLEAR_SEQUENCE - 1);
    if (after_clear != nullptr) after_clear();
}

void hosted_console_after_clear(ConsoleClearHook hook) { after_clear = hook; }

void console_wait_key() {
    if (isatty(STDIN) && tcgetattr(STDIN, &saved_terminal) == 0) {
        wait_key_on_terminal();
    } else {
        read_key(1);  // one byte of a file or pipe is one key
    }
}

#include "platforms/hosted/lost_output.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "base/exit_codes.h"
#include "platforms/hosted/console_hooks.h"

namespace {

void hold_if_closed(int fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
    const int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held < 0 || held == fd) return;
    dup2(held, fd);
    close(held);
}

}  // namespace

void hosted_prepare_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) hold_if_closed(fd);
    signal(SIGPIPE, SIG_IGN);
}

int hosted_exit_code_after_output(const char* program, int code) {
    const int error = hosted_console_output_error();
    if (error == 0) return code;
    dprintf(STDERR_FILENO, "%s: standard output could not be written (%s); the run's report is incomplete.\n", program,
            strerror(error));
    return EXIT_FILE_PROBLEM;
}

// A write that failed earlier left its error number: nothing the program
// does between its output and this call touches errno.
int hosted_exit_code_after_stdio(const char* program, int code, int failure_code) {
    int error = ferror(stdout) ? errno : 0;
    if (fflush(stdout) != 0 && error == 0) error = errno;
    if (error == 0 && !ferror(stdout)) return code;
    if (error == 0) error = EIO;
    dprintf(STDERR_FILENO, "%s: standard output could not be written (%s).\n", program, strerror(error));
    return failure_code;
}

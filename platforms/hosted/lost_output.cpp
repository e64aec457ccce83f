#include "platforms/hosted/lost_output.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "base/exit_codes.h"
#include "platforms/hosted/console_hooks.h"

int hosted_exit_code_after_output(const char* program, int code) {
    const int error = hosted_console_output_error();
    if (error == 0) return code;
    dprintf(STDERR_FILENO, "%s: standard output could not be written (%s); the run's report is incomplete.\n", program,
            strerror(error));
    return EXIT_FILE_PROBLEM;
}

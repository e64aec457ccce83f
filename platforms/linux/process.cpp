// Ending the process and the local date, through the C library.
#include <stdlib.h>
#include <time.h>

#include "platform/files.h"
#include "platform/process.h"

// The address log's date must not wrap in 2038, also in the 32-bit build.
static_assert(sizeof(time_t) == 8, "needs 64-bit time_t (_TIME_BITS=64)");

namespace {
constexpr int TM_YEAR_BASE = 1900;
constexpr int EXIT_CODE_MASK = 0xFF;  // the process exit code is one byte
}  // namespace

// The console writes straight to the file descriptor, so nothing of the
// program's own waits in a buffer; exit() flushes the C library's streams and
// runs the hook that gives the terminal back.
void process_exit(int code) { exit(code & EXIT_CODE_MASK); }

LocalDate clock_local_date() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return LocalDate{local.tm_year + TM_YEAR_BASE, local.tm_mon + 1, local.tm_mday};
}

// The end of the program and the date, from the firmware. Console output is
// written as it comes, so there is nothing to flush before the end; what the
// backend changed in the machine is put back by efi_exit's hook.
#include "platform/files.h"
#include "platform/process.h"
#include "platforms/efi/runtime/efi_services.h"

void process_exit(int code) { efi_exit(static_cast<uint64_t>(code)); }

// The Shell runs one program at a time.
uint32_t process_run_number() { return 0; }

// A firmware without a working clock gives the first day the clock format
// allows.
LocalDate clock_local_date() {
    EfiDate date{};
    if (!efi_get_date(&date)) return {1900, 1, 1};
    return {date.year, date.month, date.day};
}

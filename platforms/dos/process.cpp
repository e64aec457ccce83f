// Ending the process and the date, from DOS. Console output is written as it
// comes, so there is nothing to flush before the end.
#include "dos_services.h"
#include "platform/files.h"
#include "platform/process.h"

void process_exit(int code) { dos_terminate(static_cast<uint8_t>(code)); }

// One program at a time.
uint32_t process_run_number() { return 0; }

LocalDate clock_local_date() {
    const DosDate date = dos_get_date();
    return {date.year, date.month, date.day};
}

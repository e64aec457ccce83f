// The console while the Shell redirects it to a file: the clear writes
// nothing into the text, lines written with "\n" arrive with CR LF (the
// test script looks at the bytes), and asking for a key neither waits nor
// takes one.
#include "check.h"
#include "groups.h"
#include "platform/platform.h"
#include "platforms/efi/runtime/efi_services.h"

void test_console() {
    console_write("console: before the clear\n", 26);
    console_clear();
    console_write("console: line\nends\n", 19);
    for (int i = 0; i < 100; ++i) console_key_status_pause();
    check(efi_console_key_waiting() == 0, "console: no key waits, and asking took none");
}

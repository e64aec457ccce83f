/*
 * Each refusal prints its own message, then ends the process with EXIT_HARDWARE_REFUSED, so
 * callers need no path for a failed access. Refused ports, mappings and the memory device share an
 * ending that looks up the lockdown state to pick the advice. The two adapter refusals carry their
 * whole advice in one message and exit directly.
 */
#include "platforms/linux/refusal.h"

#include <string.h>

#include "platform/process.h"
#include "platforms/linux/lockdown.h"
#include "platforms/linux/stderr_text.h"

namespace {

constexpr size_t MODE_CAPACITY = 32;

[[noreturn]] void explain_and_exit() {
    // Starts uninitialised, so it is printed only in the branch where the lockdown query returned
    // true.
    char mode[MODE_CAPACITY];
    if (lockdown_read_active_mode(LOCKDOWN_FILE, mode, sizeof mode)) {
        stderr_printf(
            "Kernel lockdown is active (%s): it closes I/O ports and /dev/mem even to root. "
            "Boot a kernel without lockdown (lockdown=none, Secure Boot off), then run keston as root.\n",
            mode);
    } else {
        stderr_printf(
            "keston needs raw hardware access: run it as root (or with the CAP_SYS_RAWIO capability) "
            "on a kernel without lockdown.\n");
    }
    process_exit(EXIT_HARDWARE_REFUSED);
}

}  // namespace

// The caller passes errno by value, so calls made here cannot change it before strerror reads it.
// `last` is inclusive: the configuration block prints as 0xCF8-0xCFF.
void refuse_ports(uint32_t first, uint32_t last, int error_number) {
    stderr_printf("keston: the kernel refused access to I/O ports 0x%X-0x%X (%s).\n", first, last,
                  strerror(error_number));
    explain_and_exit();
}

void refuse_memory(uint32_t first, uint32_t last, int error_number) {
    stderr_printf(
        "keston: the kernel refused a mapping of physical memory 0x%X-0x%X (%s); memory that a kernel "
        "driver claims stays closed until the driver is unbound.\n",
        first, last, strerror(error_number));
    explain_and_exit();
}

void refuse_memory_device(const char* path, int error_number) {
    stderr_printf("keston: cannot open %s for reading and writing (%s).\n", path, strerror(error_number));
    explain_and_exit();
}

// The caller already knows the lockdown mode, so nothing is looked up here.
void refuse_locked_adapter(const char* address, const char* mode) {
    stderr_printf(
        "keston: adapter %s has no network driver that offers its EEPROM, and kernel lockdown (%s) closes its "
        "registers even to root. Load the adapter's network driver, so that keston goes through it, or boot the "
        "bench stick on this PC. Nothing was written.\n",
        address, mode);
    process_exit(EXIT_HARDWARE_REFUSED);
}

// The run's own option rules out the registers, so there is no errno to report.
void refuse_adapter_without_driver(const char* address) {
    stderr_printf(
        "keston: adapter %s has no network driver that offers its EEPROM, and --access=driver keeps keston off its "
        "registers. Load the adapter's network driver, or run keston without --access=driver. Nothing was "
        "written.\n",
        address);
    process_exit(EXIT_HARDWARE_REFUSED);
}

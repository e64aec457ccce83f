// keston on Linux: the privileges and the kernel's view of the adapters are
// checked before the run, which then goes exactly as on every platform.
#include "app/run.h"
#include "nic/device_ids.h"
#include "platform/platform.h"
#include "platforms/linux/hardware_access.h"
#include "platforms/linux/kernel_driver.h"

// The run clears the screen before anything else, and a warning printed
// before it would vanish at once from a terminal. So the warning waits for
// that clear, which is wrapped at link time (-Wl,--wrap), and goes out right
// after it, above the banner; standard output stays untouched.
#define CONSOLE_CLEAR_SYMBOL "_Z13console_clearv"
void real_console_clear() __asm__("__real_" CONSOLE_CLEAR_SYMBOL);
void clear_then_warn() __asm__("__wrap_" CONSOLE_CLEAR_SYMBOL);

namespace {
BoundAdapter bound_adapters[MAX_BOUND_ADAPTERS];
int bound_count = 0;
}  // namespace

void clear_then_warn() {
    real_console_clear();
    warn_about_bound_adapters(bound_adapters, bound_count);
    bound_count = 0;  // once per run
}

int main(int argc, char** argv) {
    require_hardware_access();
    bound_count = find_bound_adapters(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID, bound_adapters,
                                      MAX_BOUND_ADAPTERS);
    process_exit(keston_run(argc, argv));
}

// keston on Linux: the privileges and the kernel's view of the adapters are
// checked before the run, which then goes exactly as on every platform.
#include "app/run.h"
#include "nic/device_ids.h"
#include "platform/platform.h"
#include "platforms/hosted/console_hooks.h"
#include "platforms/linux/hardware_access.h"
#include "platforms/linux/kernel_driver.h"

namespace {

BoundAdapter bound_adapters[MAX_BOUND_ADAPTERS];
int bound_count = 0;

// The run clears the screen before anything else, and a warning printed
// before it would vanish at once from a terminal. So the warning goes out
// right after that clear, above the banner, on standard error; standard
// output stays untouched.
void warn_after_clear() {
    warn_about_bound_adapters(bound_adapters, bound_count);
    bound_count = 0;  // once per run
}

}  // namespace

int main(int argc, char** argv) {
    require_hardware_access();
    bound_count = find_bound_adapters(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID, bound_adapters,
                                      MAX_BOUND_ADAPTERS);
    hosted_console_after_clear(warn_after_clear);
    process_exit(keston_run(argc, argv));
}

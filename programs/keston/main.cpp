// keston on Linux: the privileges, the lock that keeps two runs apart and the
// kernel's view of the adapters are checked before the run, which then goes
// exactly as on every platform.
#include "app/run.h"
#include "base/exit_codes.h"
#include "nic/device_ids.h"
#include "pci/config.h"
#include "pci/config_space.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platforms/hosted/console_hooks.h"
#include "platforms/hosted/lost_output.h"
#include "platforms/linux/hardware_access.h"
#include "platforms/linux/kernel_driver.h"
#include "platforms/linux/pci_presence.h"
#include "platforms/linux/run_lock.h"
#include "programs/keston/standard_switches.h"

namespace {

BoundAdapter bound_adapters[MAX_BOUND_ADAPTERS];
int bound_count = 0;
int functions_answered = 0;

// The run clears the screen before anything else, and a warning printed
// before it would vanish at once from a terminal. So the warning goes out
// right after that clear, above the banner, on standard error; standard
// output stays untouched.
void warn_after_clear() {
    warn_about_bound_adapters(bound_adapters, bound_count);
    bound_count = 0;  // once per run
}

// The scan runs only when the kernel lists PCI functions. If then not one
// function answers through the configuration ports, the run ends as one
// without adapters; counting the answers lets the program tell the operator
// why, on standard error, once the run is over.
void count_answer(const PciConfigRead& read) {
    if (read.reg == PCI_REG_ID && read.value != PCI_NO_FUNCTION) ++functions_answered;
}

}  // namespace

int main(int argc, char** argv) {
    hosted_prepare_standard_streams();
    // Before the privilege check and the first look at the hardware.
    const StandardSwitch standard = find_standard_switch(argc, argv);
    if (standard != StandardSwitch::NONE) {
        return hosted_exit_code_after_stdio("keston", answer_standard_switch(standard, stdout), EXIT_FILE_PROBLEM);
    }

    require_hardware_access();
    require_run_lock();
    bound_count = find_bound_adapters(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID, bound_adapters,
                                      MAX_BOUND_ADAPTERS);
    hosted_console_after_clear(warn_after_clear);
    pci_observe_config_reads(count_answer);
    const int result = keston_run(argc, argv);
    report_unreachable_functions(functions_answered, count_pci_functions(SYSFS_PCI_DEVICES));
    report_no_pci_functions(SYSFS_PCI_DEVICES);
    process_exit(hosted_exit_code_after_output("keston", result));
}

// keston on Linux: the privileges, the lock that keeps two runs apart and the
// kernel's view of the adapters are checked before the run, which then goes
// exactly as on every platform. Each adapter's EEPROM goes through its
// network driver where one offers it, through its registers otherwise; where
// the kernel closes the registers (lockdown), a run in which every adapter
// goes through its driver reads configuration space from sysfs and touches
// no port at all.
#include <stdio.h>

#include "app/run.h"
#include "base/exit_codes.h"
#include "nic/device_ids.h"
#include "pci/config.h"
#include "pci/config_space.h"
#include "platform/process.h"
#include "platforms/hosted/console_hooks.h"
#include "platforms/hosted/lost_output.h"
#include "platforms/linux/eeprom_paths.h"
#include "platforms/linux/hardware_access.h"
#include "platforms/linux/kernel_driver.h"
#include "platforms/linux/lockdown.h"
#include "platforms/linux/pci_presence.h"
#include "platforms/linux/refusal.h"
#include "platforms/linux/run_lock.h"
#include "platforms/linux/stderr_text.h"
#include "platforms/linux/sysfs_config.h"
#include "programs/keston/standard_switches.h"

namespace {

constexpr size_t LOCKDOWN_MODE_CAPACITY = 32;

AdapterPaths paths;
BoundAdapter bound_adapters[MAX_BOUND_ADAPTERS];
int bound_count = 0;
bool told_after_clear = false;
int functions_answered = 0;

// The run clears the screen before anything else, and a line printed before
// it would vanish at once from a terminal. So the way each adapter goes and
// the warning about drivers beside the registers go out right after that
// clear, above the banner, on standard error; standard output stays
// untouched.
void tell_after_clear() {
    if (told_after_clear) return;
    told_after_clear = true;
    eeprom_paths_report(paths);
    warn_about_bound_adapters(bound_adapters, bound_count);
}

// The adapters that go through their registers while a kernel driver holds
// them: the driver may work the EEPROM register beside keston.
void find_drivers_beside_registers() {
    for (int i = 0; i < paths.count && bound_count < MAX_BOUND_ADAPTERS; ++i) {
        const AdapterPath& path = paths.adapters[i];
        if (!path.through_driver && path.function.driver[0] != '\0') bound_adapters[bound_count++] = path.function;
    }
}

// The scan runs only when the kernel lists PCI functions. If then not one
// function answers through the configuration ports, the run ends as one
// without adapters; counting the answers lets the program tell the operator
// why, on standard error, once the run is over.
void count_answer(const PciConfigRead& read) {
    if (read.reg == PCI_REG_ID && read.value != PCI_NO_FUNCTION) ++functions_answered;
}

EepromAccess access_or_exit(int& argc, char** argv) {
    EepromAccess access = EepromAccess::AUTOMATIC;
    const char* bad = nullptr;
    if (take_access_switch(argc, argv, access, bad)) return access;
    stderr_printf("keston: %s: --access takes driver or registers (--access=driver, --access=registers).\n", bad);
    process_exit(EXIT_BAD_PARAMETER);
}

// Where the registers are closed, the run goes on only when every supported
// adapter goes through its driver; it then reads configuration space from
// sysfs.
void go_without_registers(const HardwareAccess& hardware, EepromAccess access) {
    const AdapterPath* on_registers = eeprom_paths_first_on_registers(paths);
    char mode[LOCKDOWN_MODE_CAPACITY];
    const bool locked = lockdown_read_active_mode(LOCKDOWN_FILE, mode, sizeof mode);
    if (access == EepromAccess::REGISTERS || paths.count == 0 || (on_registers != nullptr && !locked) ||
        (on_registers != nullptr && on_registers->error != 0)) {
        refuse_hardware_access(hardware);
    }
    if (on_registers != nullptr) refuse_locked_adapter(on_registers->function.address, mode);
    sysfs_config_use(SYSFS_PCI_DEVICES);
}

void plan_paths(const HardwareAccess& hardware, EepromAccess access) {
    eeprom_paths_plan(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID, access, paths);
    const AdapterPath* on_registers = eeprom_paths_first_on_registers(paths);
    if (access == EepromAccess::DRIVER && on_registers != nullptr) {
        refuse_adapter_without_driver(on_registers->function.address);
    }
    if (!registers_open(hardware)) go_without_registers(hardware, access);
    eeprom_paths_use(paths);
    find_drivers_beside_registers();
}

}  // namespace

int main(int argc, char** argv) {
    hosted_prepare_standard_streams();
    // Before the privilege check and the first look at the hardware.
    const StandardSwitch standard = find_standard_switch(argc, argv);
    if (standard != StandardSwitch::NONE) {
        return hosted_exit_code_after_stdio("keston", answer_standard_switch(standard, stdout), EXIT_FILE_PROBLEM);
    }
    const EepromAccess access = access_or_exit(argc, argv);

    const HardwareAccess hardware = probe_hardware_access();
    // Without the registers and without a supported adapter that sysfs lists,
    // nothing could be reached: refused as before any lock.
    BoundAdapter listed[1];
    if (!registers_open(hardware) &&
        find_supported_functions(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID, listed, 1) == 0) {
        refuse_hardware_access(hardware);
    }
    require_run_lock();
    plan_paths(hardware, access);
    hosted_console_after_clear(tell_after_clear);
    pci_observe_config_reads(count_answer);
    const int result = keston_run(argc, argv);
    report_unreachable_functions(functions_answered, count_pci_functions(SYSFS_PCI_DEVICES));
    report_no_pci_functions(SYSFS_PCI_DEVICES);
    process_exit(hosted_exit_code_after_output("keston", result));
}

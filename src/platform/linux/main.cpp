// keston on Linux: the privileges and the kernel's view of the adapters are
// checked before the run, which then goes exactly as on every platform.
#include "driver/run.h"
#include "pci/device_ids.h"
#include "platform/linux/hardware_access.h"
#include "platform/linux/kernel_driver.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    require_hardware_access();
    warn_about_bound_adapters(SYSFS_PCI_DEVICES, SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID);
    process_exit(keston_run(argc, argv));
}

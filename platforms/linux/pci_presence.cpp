#include "platforms/linux/pci_presence.h"

#include <dirent.h>

#include "platform/platform.h"
#include "platforms/linux/kernel_driver.h"
#include "platforms/linux/stderr_text.h"

int count_pci_functions(const char* devices_dir) {
    DIR* dir = opendir(devices_dir);
    if (dir == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    return count;
}

void report_unreachable_functions(int functions_answered, int functions_listed) {
    if (functions_answered > 0 || functions_listed <= 0) return;
    stderr_printf(
        "keston: the kernel lists %i PCI functions, but none answered through the PCI configuration ports "
        "(0xCF8-0xCFF), so no adapter can be reached on this machine.\n",
        functions_listed);
}

bool platform_has_pci() { return count_pci_functions(SYSFS_PCI_DEVICES) > 0; }

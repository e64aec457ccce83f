#include "platforms/linux/pci_presence.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/ports.h"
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

namespace {

// The folder that holds `path`: "/sys/bus/pci/devices" gives "/sys/bus/pci".
// False when the path has no folder part or does not fit.
bool parent_folder(const char* path, char (&parent)[PATH_MAX]) {
    const size_t length = strlen(path);
    if (length >= sizeof parent) return false;
    memcpy(parent, path, length + 1);
    char* slash = strrchr(parent, '/');
    if (slash == nullptr || slash == parent) return false;
    *slash = '\0';
    return true;
}

bool folder_exists(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The devices folder is missing: without sysfs there is no /sys/bus at all;
// with it, a kernel without a PCI bus has no /sys/bus/pci.
void report_missing_list(const char* devices_dir) {
    char pci[PATH_MAX], bus[PATH_MAX], sysfs[PATH_MAX];
    if (parent_folder(devices_dir, pci) && parent_folder(pci, bus) && parent_folder(bus, sysfs) &&
        !folder_exists(bus)) {
        stderr_printf(
            "keston: sysfs is not mounted on %s, so the kernel's list of PCI functions (%s) cannot be read: "
            "mount it (mount -t sysfs sysfs %s) and run keston again.\n",
            sysfs, devices_dir, sysfs);
        return;
    }
    stderr_printf(
        "keston: the kernel has no PCI bus (%s is missing): it was built without PCI support or found no PCI "
        "host bridge, so there is no adapter to find.\n",
        devices_dir);
}

}  // namespace

void report_no_pci_functions(const char* devices_dir) {
    DIR* dir = opendir(devices_dir);
    if (dir == nullptr) {
        const int error = errno;
        if (error == ENOENT) {
            report_missing_list(devices_dir);
        } else {
            stderr_printf("keston: cannot read the kernel's list of PCI functions, %s (%s).\n", devices_dir,
                          strerror(error));
        }
        return;
    }
    closedir(dir);
    if (count_pci_functions(devices_dir) > 0) return;
    stderr_printf("keston: the kernel lists no PCI function in %s, so there is no adapter to find.\n", devices_dir);
}

bool platform_has_pci() { return count_pci_functions(SYSFS_PCI_DEVICES) > 0; }

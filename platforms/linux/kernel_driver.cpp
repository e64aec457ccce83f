#include "platforms/linux/kernel_driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "base/fmt.h"
#include "platforms/linux/stderr_text.h"

namespace {

constexpr size_t PATH_CAPACITY = 512;
constexpr size_t ID_TEXT_CAPACITY = 16;
constexpr int HEX_BASE = 16;

bool read_id(const char* devices_dir, const char* entry, const char* file, uint16_t* id) {
    char path[PATH_CAPACITY];
    fmt_format(path, sizeof path, "%s/%s/%s", devices_dir, entry, file);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[ID_TEXT_CAPACITY];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0) return false;
    text[length] = '\0';
    char* end = nullptr;
    const unsigned long value = strtoul(text, &end, HEX_BASE);  // "0x4858\n"
    if (end == text) return false;
    *id = static_cast<uint16_t>(value);
    return true;
}

// The driver link points to .../drivers/<name>; its last component is the name.
bool read_driver(const char* devices_dir, const char* entry, char* driver, size_t capacity) {
    char path[PATH_CAPACITY];
    fmt_format(path, sizeof path, "%s/%s/driver", devices_dir, entry);
    char target[PATH_CAPACITY];
    const ssize_t length = readlink(path, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    const char* slash = strrchr(target, '/');
    fmt_format(driver, capacity, "%s", slash != nullptr ? slash + 1 : target);
    return true;
}

bool matches(const char* devices_dir, const char* entry, uint16_t vendor, uint16_t device) {
    uint16_t vendor_found = 0;
    uint16_t device_found = 0;
    return read_id(devices_dir, entry, "vendor", &vendor_found) && vendor_found == vendor &&
           read_id(devices_dir, entry, "device", &device_found) && device_found == device;
}

int compare_addresses(const void* a, const void* b) {
    return strcmp(static_cast<const BoundAdapter*>(a)->address, static_cast<const BoundAdapter*>(b)->address);
}

}  // namespace

int find_supported_functions(const char* devices_dir, uint16_t vendor, uint16_t device, BoundAdapter* found,
                             int capacity) {
    DIR* dir = opendir(devices_dir);
    if (dir == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (count >= capacity) break;
        if (entry->d_name[0] == '.' || !matches(devices_dir, entry->d_name, vendor, device)) continue;
        BoundAdapter& adapter = found[count];
        adapter.driver[0] = '\0';
        read_driver(devices_dir, entry->d_name, adapter.driver, sizeof adapter.driver);
        fmt_format(adapter.address, sizeof adapter.address, "%s", entry->d_name);
        ++count;
    }
    closedir(dir);
    qsort(found, static_cast<size_t>(count), sizeof *found, compare_addresses);
    return count;
}

void warn_about_bound_adapters(const BoundAdapter* bound, int count) {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) {
        stderr_printf("keston: warning: adapter %s is in use by the kernel driver %s.\n", bound[i].address,
                      bound[i].driver);
    }
    stderr_printf(
        "The driver keeps the EEPROM contents it read when it took the adapter and may work the EEPROM "
        "while keston does. Before writing, release the adapter:\n");
    for (int i = 0; i < count; ++i) {
        stderr_printf("  echo %s > /sys/bus/pci/drivers/%s/unbind\n", bound[i].address, bound[i].driver);
    }
    stderr_printf("and bind it again (or reboot) afterwards, so that the driver reads the new contents.\n");
}

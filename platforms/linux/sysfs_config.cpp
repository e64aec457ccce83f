#include "platforms/linux/sysfs_config.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include "base/fmt.h"
#include "platform/system_pci.h"

namespace {

constexpr uint32_t NO_FUNCTION = 0xFFFFFFFF;
constexpr int BITS_PER_BYTE = 8;

char devices[PATH_MAX];
bool in_use = false;

// The function's configuration file, opened for the one access; -1 where the
// kernel lists no such function.
int open_config(uint16_t bus, uint16_t device, uint16_t function, int flags) {
    char path[PATH_MAX];
    if (!sysfs_config_path(devices, bus, device, function, path, sizeof path)) return -1;
    return open(path, flags | O_CLOEXEC);
}

}  // namespace

void sysfs_config_use(const char* devices_dir) {
    in_use = devices_dir != nullptr && fmt_format(devices, sizeof devices, "%s", devices_dir) < sizeof devices;
}

bool sysfs_config_path(const char* devices_dir, uint16_t bus, uint16_t device, uint16_t function, char* path,
                       size_t capacity) {
    const size_t length =
        fmt_format(path, capacity, "%s/0000:%02x:%02x.%x/config", devices_dir, bus & 0xFF, device & 0x1F, function & 7);
    return length < capacity;
}

bool system_pci_config_in_use() { return in_use; }

// Byte by byte into a dword, low byte first: the file holds configuration
// space as the bus does, little-endian.
uint32_t system_pci_config_read(uint16_t bus, uint16_t device, uint16_t function, uint16_t reg) {
    const int fd = open_config(bus, device, function, O_RDONLY);
    if (fd < 0) return NO_FUNCTION;
    uint8_t bytes[4];
    const ssize_t got = pread(fd, bytes, sizeof bytes, reg & 0xFC);
    close(fd);
    if (got != static_cast<ssize_t>(sizeof bytes)) return NO_FUNCTION;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << BITS_PER_BYTE | bytes[i];
    return value;
}

void system_pci_config_write(uint16_t bus, uint16_t device, uint16_t function, uint16_t reg, uint32_t value) {
    const int fd = open_config(bus, device, function, O_WRONLY);
    if (fd < 0) return;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (BITS_PER_BYTE * i));
    const ssize_t written = pwrite(fd, bytes, sizeof bytes, reg & 0xFC);
    static_cast<void>(written);  // configuration writes report nothing, as on the bus
    close(fd);
}

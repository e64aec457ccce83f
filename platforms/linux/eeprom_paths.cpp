#include "platforms/linux/eeprom_paths.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "base/fmt.h"
#include "eeprom/eeprom_parts.h"
#include "platforms/linux/stderr_text.h"

namespace {

AdapterPaths active;

// The first network interface the kernel lists for the function, by name.
bool find_interface(const char* devices_dir, const char* address, char (&name)[INTERFACE_NAME_CAPACITY]) {
    char path[PATH_MAX];
    fmt_format(path, sizeof path, "%s/%s/net", devices_dir, address);
    DIR* dir = opendir(path);
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || strlen(entry->d_name) >= sizeof name) continue;
        if (found && strcmp(entry->d_name, name) >= 0) continue;
        fmt_format(name, sizeof name, "%s", entry->d_name);
        found = true;
    }
    closedir(dir);
    return found;
}

// A driver offers its EEPROM when it answers for its name and length and, for
// an EEPROM it reports, reads a word for this process: one that answers only
// with a refusal (a run without root) offers nothing to this run.
int ask_driver(AdapterPath& path, const char* interface) {
    const int error = ethtool_eeprom_open(interface, path.eeprom);
    if (error != 0 || path.eeprom.bytes < 2) return error;
    uint16_t word = 0;
    const int read = ethtool_eeprom_read(path.eeprom, 0, &word, 1);
    return read == EPERM || read == EACCES ? read : 0;
}

void plan_one(const char* devices_dir, AdapterPath& path, EepromAccess access) {
    unsigned domain = 0, bus = 0, device = 0, function = 0;
    path.in_domain0 = sscanf(path.function.address, "%x:%x:%x.%x", &domain, &bus, &device, &function) == 4 &&
                      domain == 0 && bus <= 0xFF && device <= 0x1F && function <= 7;
    path.bus = static_cast<uint16_t>(bus);
    path.device = static_cast<uint16_t>(device);
    path.function_number = static_cast<uint16_t>(function);
    char interface[INTERFACE_NAME_CAPACITY] = "";
    path.has_interface = find_interface(devices_dir, path.function.address, interface);
    if (access == EepromAccess::REGISTERS || !path.has_interface) return;
    path.error = ask_driver(path, interface);
    path.through_driver = path.error == 0;
}

}  // namespace

void eeprom_paths_plan(const char* devices_dir, uint16_t vendor, uint16_t device, EepromAccess access,
                       AdapterPaths& paths) {
    paths = AdapterPaths{};
    BoundAdapter functions[MAX_ADAPTER_PATHS];
    paths.count = find_supported_functions(devices_dir, vendor, device, functions, MAX_ADAPTER_PATHS);
    for (int i = 0; i < paths.count; ++i) {
        paths.adapters[i].function = functions[i];
        plan_one(devices_dir, paths.adapters[i], access);
    }
}

const AdapterPath* eeprom_paths_first_on_registers(const AdapterPaths& paths) {
    for (int i = 0; i < paths.count; ++i) {
        if (!paths.adapters[i].through_driver) return &paths.adapters[i];
    }
    return nullptr;
}

void eeprom_paths_use(const AdapterPaths& paths) { active = paths; }

AdapterPath* eeprom_path_of(int16_t handle) {
    if (handle < 0 || handle >= active.count || !active.adapters[handle].through_driver) return nullptr;
    return &active.adapters[handle];
}

void eeprom_paths_report(const AdapterPaths& paths) {
    for (int i = 0; i < paths.count; ++i) {
        const AdapterPath& path = paths.adapters[i];
        if (!path.through_driver) continue;
        stderr_printf(
            "keston: adapter %s: EEPROM through its network driver (%s, %s), none of its registers touched.\n",
            path.function.address, path.eeprom.interface, path.eeprom.driver);
        if (path.eeprom.bytes == 0) {
            stderr_printf("keston: adapter %s: its network driver reports no EEPROM.\n", path.function.address);
        } else if (path.eeprom.bytes % 2 != 0 || !eeprom_is_part_size(path.eeprom.bytes / 2)) {
            stderr_printf(
                "keston: adapter %s: its network driver reports an EEPROM of %u bytes, the size of no part "
                "keston knows.\n",
                path.function.address, path.eeprom.bytes);
        }
    }
}

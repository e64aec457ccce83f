// The core's requests for an adapter's network driver (platform/eeprom_driver.h),
// answered from the paths the run planned (eeprom_paths.h) by the kernel's
// ethtool requests. A driver that refuses or fails is told about on standard
// error once per adapter and kind of failure; standard output carries the
// run's own report, the same on every way to the EEPROM.
#include <errno.h>
#include <string.h>

#include "platform/eeprom_driver.h"
#include "platforms/linux/eeprom_paths.h"
#include "platforms/linux/stderr_text.h"

namespace {

// A request of several words that the driver refuses as invalid may be one
// longer than it takes at a time.
bool refused_for_length(int error, uint16_t count) { return count > 1 && (error == EINVAL || error == E2BIG); }

void tell_failure(AdapterPath& path, const char* what, uint16_t first, uint16_t count, int error) {
    if (path.reported_error == error) return;
    path.reported_error = error;
    stderr_printf("keston: the network driver of %s (%s) %s EEPROM words 0x%02X-0x%02X: %s.\n", path.eeprom.interface,
                  path.eeprom.driver, what, first, first + count - 1, strerror(error));
}

}  // namespace

bool driver_eeprom_find(uint16_t bus, uint16_t device, uint16_t function, DriverEeprom& found) {
    for (int16_t handle = 0; handle < MAX_ADAPTER_PATHS; ++handle) {
        const AdapterPath* path = eeprom_path_of(handle);
        if (path == nullptr || !path->in_domain0) continue;
        if (path->bus != bus || path->device != device || path->function_number != function) continue;
        found.handle = handle;
        found.bytes = path->eeprom.bytes;
        return true;
    }
    return false;
}

uint32_t driver_eeprom_bytes(int16_t handle) {
    const AdapterPath* path = eeprom_path_of(handle);
    return path == nullptr ? 0 : path->eeprom.bytes;
}

bool driver_eeprom_read(int16_t handle, uint16_t first, uint16_t* words, uint16_t count) {
    AdapterPath* path = eeprom_path_of(handle);
    if (path == nullptr) return false;
    const int error = ethtool_eeprom_read(path->eeprom, first, words, count);
    if (error != 0) tell_failure(*path, "did not read", first, count, error);
    return error == 0;
}

DriverWriteStatus driver_eeprom_write(int16_t handle, uint16_t first, const uint16_t* words, uint16_t count) {
    AdapterPath* path = eeprom_path_of(handle);
    if (path == nullptr) return DRIVER_REFUSED;
    const int error = ethtool_eeprom_write(path->eeprom, first, words, count);
    if (error == 0) return DRIVER_WRITTEN;
    if (refused_for_length(error, count)) return DRIVER_TOO_MANY_WORDS;
    tell_failure(*path, "refused to write", first, count, error);
    return DRIVER_REFUSED;
}

void driver_eeprom_notice(int16_t handle, DriverNotice notice) {
    AdapterPath* path = eeprom_path_of(handle);
    const uint8_t bit = static_cast<uint8_t>(1u << notice);
    if (path == nullptr || (path->notices_given & bit) != 0) return;
    path->notices_given = static_cast<uint8_t>(path->notices_given | bit);
    if (notice == DRIVER_KEEPS_OLD_ADDRESS) {
        stderr_printf(
            "keston: adapter %s: %s keeps its old MAC address until its driver (%s) is loaded again or the PC "
            "restarts: the driver read the address from the EEPROM when it took the adapter.\n",
            path->function.address, path->eeprom.interface, path->eeprom.driver);
    } else {
        stderr_printf(
            "keston: adapter %s: the network driver of %s (%s) rewrote the checksum word itself after the write; "
            "through this driver -NOCHKSUM cannot leave that word as it was.\n",
            path->function.address, path->eeprom.interface, path->eeprom.driver);
    }
}

// Which way each supported adapter's EEPROM goes in this run. An adapter
// whose PCI function has a network interface in sysfs
// (/sys/bus/pci/devices/<function>/net/<name>) whose driver answers the
// ethtool requests goes through that driver: no register of it is touched,
// and it works also where kernel lockdown closes the registers. Any other
// adapter goes through its registers. The operator may ask for one way for
// every adapter of a run (keston --access=driver or --access=registers).
#pragma once

#include <stdint.h>

#include "platforms/linux/ethtool_eeprom.h"
#include "platforms/linux/kernel_driver.h"

enum class EepromAccess : uint8_t {
    AUTOMATIC,  // through the driver where one offers the EEPROM, else the registers
    DRIVER,     // through the driver for every adapter
    REGISTERS,  // through the registers for every adapter, as beside any driver
};

constexpr int MAX_ADAPTER_PATHS = MAX_BOUND_ADAPTERS;

struct AdapterPath {
    BoundAdapter function;  // address and bound driver ("" when none)
    uint16_t bus, device, function_number;
    bool in_domain0;        // the only PCI domain the program scans
    bool has_interface;     // sysfs lists a network interface for the function
    bool through_driver;    // this run moves its words through the interface's driver
    int error;              // when the driver could not be asked, why (an error number)
    EthtoolEeprom eeprom;   // the interface, its driver, its EEPROM's length
    int reported_error;     // the last failure told on standard error, so that it is told once
    uint8_t notices_given;  // one bit per DriverNotice already told
};

struct AdapterPaths {
    AdapterPath adapters[MAX_ADAPTER_PATHS];
    int count;
};

// Lists the functions under `devices_dir` (SYSFS_PCI_DEVICES) with the
// supported IDs and decides each one's way as `access` asks. Asking a driver
// reads one word of its EEPROM, so a run plans under its run lock.
void eeprom_paths_plan(const char* devices_dir, uint16_t vendor, uint16_t device, EepromAccess access,
                       AdapterPaths& paths);
// The first adapter that goes through its registers, or nullptr.
const AdapterPath* eeprom_paths_first_on_registers(const AdapterPaths& paths);

// Makes `paths` the ones the core's requests for a driver are answered from
// (platform/eeprom_driver.h); before this, no function has a driver.
void eeprom_paths_use(const AdapterPaths& paths);
// The adapter of a handle the core was given, or nullptr.
AdapterPath* eeprom_path_of(int16_t handle);

// One line on standard error for each adapter that goes through its driver:
// how a run shows the way it took.
void eeprom_paths_report(const AdapterPaths& paths);

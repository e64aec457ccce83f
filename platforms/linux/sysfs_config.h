// PCI configuration space through sysfs: the kernel lists each function's
// configuration space as the file /sys/bus/pci/devices/<function>/config,
// which root may read also where lockdown closes the configuration ports.
// Writes go through too where the kernel allows them (lockdown refuses them).
// The program takes this way when the ports are closed to it and every
// supported adapter goes through its network driver.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Every configuration access of the run goes through the files under
// `devices_dir` (SYSFS_PCI_DEVICES) from now on; nullptr: through the ports.
void sysfs_config_use(const char* devices_dir);

// The file of the function in PCI domain 0, the only one the configuration
// ports reach: "<devices_dir>/0000:bb:dd.f/config". False when it does not fit.
bool sysfs_config_path(const char* devices_dir, uint16_t bus, uint16_t device, uint16_t function, char* path,
                       size_t capacity);

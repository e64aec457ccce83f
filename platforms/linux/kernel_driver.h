// Supported adapters that a kernel driver has bound. Such a driver read the
// EEPROM when it took the adapter and keeps that copy (the MAC address it
// uses among it), so whatever keston writes stays unseen until the driver
// takes the adapter again; and it may work the EEPROM control register while
// keston does. The kernel tells which driver holds which PCI function in
// sysfs.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr const char* SYSFS_PCI_DEVICES = "/sys/bus/pci/devices";
constexpr int MAX_BOUND_ADAPTERS = 16;
constexpr size_t PCI_ADDRESS_CAPACITY = 32;  // "0000:01:00.0"
constexpr size_t DRIVER_NAME_CAPACITY = 64;

struct BoundAdapter {
    char address[PCI_ADDRESS_CAPACITY];
    char driver[DRIVER_NAME_CAPACITY];
};

// Fills `found` with the functions under `devices_dir` whose vendor and device
// IDs match, with the driver that holds each (`driver` empty where none
// does), in order of their addresses. Returns how many were found (at most
// `capacity`); 0 when the directory cannot be read.
int find_supported_functions(const char* devices_dir, uint16_t vendor, uint16_t device, BoundAdapter* found,
                             int capacity);

// Tells the operator on standard error about each bound adapter and what to
// do; says nothing when `count` is 0.
void warn_about_bound_adapters(const BoundAdapter* bound, int count);

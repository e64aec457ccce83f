// PCI configuration space through the operating system, on a machine whose
// system keeps the configuration ports to itself (a Linux kernel in lockdown
// closes them even to root, while it still lists every function's
// configuration space as a file). A backend that always reaches the ports
// takes the stub in platforms/stubs/.
#pragma once

#include <stdint.h>

// True when every configuration access of this run goes through the two calls
// below instead of the configuration ports.
bool system_pci_config_in_use();
// One aligned dword; all ones where no function answers.
uint32_t system_pci_config_read(uint16_t bus, uint16_t device, uint16_t function, uint16_t reg);
void system_pci_config_write(uint16_t bus, uint16_t device, uint16_t function, uint16_t reg, uint32_t value);

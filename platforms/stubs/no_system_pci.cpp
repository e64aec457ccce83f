// A program that reaches the configuration ports itself whenever there is
// PCI: the system never answers a configuration access in their place.
#include "platform/system_pci.h"

bool system_pci_config_in_use() { return false; }
uint32_t system_pci_config_read(uint16_t, uint16_t, uint16_t, uint16_t) { return 0xFFFFFFFF; }
void system_pci_config_write(uint16_t, uint16_t, uint16_t, uint16_t, uint32_t) {}

// UEFI has no BIOS32 service directory to say that a machine has PCI; the
// firmware says it instead with its PCI Root Bridge I/O protocol.
#include "platform/ports.h"
#include "platforms/efi/runtime/efi_services.h"

bool platform_has_pci() { return efi_pci_root_bridge_present() != 0; }

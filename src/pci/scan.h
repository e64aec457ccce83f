// The walk over every bus, device and function of PCI configuration space.
// Each pass uses one configuration mechanism, from the detected one down to
// mechanism 1, until a pass finds what the visitor looks for.
#pragma once

#include <stdint.h>

#include "pci/config.h"

constexpr int16_t INITIAL_BUS_LIMIT = 32;
constexpr uint16_t FUNCTIONS_PER_DEVICE = 8;

// Called for each function that answers, with its vendor and device ID;
// returns true when the function is one the caller looks for, so that no
// further pass is made.
// The access record is the one the pass reads the function with.
using PciFunctionVisitor = bool (*)(void* context, const PciAccess& pci, uint16_t bus, uint16_t device,
                                    uint16_t function, uint32_t id);

// Scans nothing on a machine that has no PCI. A PCI-to-PCI or host bridge
// raises the number of buses scanned by one.
void pci_scan(PciFunctionVisitor visit, void* context);

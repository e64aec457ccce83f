#include "pci/scan.h"

#include "pci/config.h"
#include "pci/config_space.h"
#include "platform/ports.h"

namespace {

// Configuration addresses carry 8 bits of bus number: a bus past this one
// would wrap to bus 0 and list every card again.
constexpr uint16_t LAST_BUS = 255;

// What the scan carries between functions and passes.
struct ScanState {
    PciFunctionVisitor visit;
    void* context;
    PciAccess pci;
    bool found;
    int32_t bus_limit;  // wide enough for a bridge in every function
};

bool is_bridge(uint32_t class_dword) {
    const uint32_t base_class = class_dword >> 24;
    const uint32_t sub_class = (class_dword >> 16) & 0xFF;
    return base_class == 0x06 && (sub_class == 0x00 || sub_class == 0x04);
}

void visit_function(ScanState& scan, uint16_t bus, uint16_t device, uint16_t function, uint32_t id) {
    if (scan.visit(scan.context, scan.pci, bus, device, function, id)) scan.found = true;
    if (is_bridge(pci_config_read(scan.pci, bus, device, function, PCI_REG_CLASS))) ++scan.bus_limit;
}

void scan_device(ScanState& scan, uint16_t bus, uint16_t device) {
    for (uint16_t function = 0; function < FUNCTIONS_PER_DEVICE; ++function) {
        const uint32_t id = pci_config_read(scan.pci, bus, device, function, PCI_REG_ID);
        if (id == PCI_NO_FUNCTION) {
            if (function == 0) return;
            continue;
        }
        visit_function(scan, bus, device, function, id);
        if (function == 0) {
            const uint32_t header = pci_config_read(scan.pci, bus, device, 0, PCI_REG_HEADER_TYPE);
            if (!(header & PCI_HEADER_MULTI_FUNCTION)) return;
        }
    }
}

void scan_pass(ScanState& scan) {
    // The bound is read afresh at every bus, so a bridge extends this pass,
    // but never past the last bus there is.
    for (uint16_t bus = 0; bus <= LAST_BUS && static_cast<int32_t>(bus) < scan.bus_limit; ++bus) {
        if (bus == 0) --scan.bus_limit;
        for (uint16_t device = 0; device < scan.pci.devices_per_bus; ++device) scan_device(scan, bus, device);
    }
}

}  // namespace

void pci_scan(PciFunctionVisitor visit, void* context) {
    ScanState scan{visit, context, {}, false, INITIAL_BUS_LIMIT};
    if (!platform_has_pci()) return;
    pci_detect_mechanism(scan.pci);
    while (scan.pci.mechanism > 0 && !scan.found) {
        scan_pass(scan);
        --scan.pci.mechanism;
        scan.pci.devices_per_bus = 32;
        pci_restore_address_port(scan.pci);
    }
    pci_restore_address_port(scan.pci);
}

// keston-scan: runs the program's own adapter discovery on this machine and
// lists what it saw, so that a test can hold it against the kernel's list of
// PCI functions. The configuration reads of the scan are watched through the
// configuration layer's read observer, so the scan that runs is the one
// keston runs, unchanged.
//
// Output, one item per line:
//   BIOS32 present|absent                    the firmware's directory, for the record
//   PCI present|absent                       the platform's answer, which gates the scan
//   MECHANISM <detected mechanism, 0 when the scan never started>
//   PASS <n>                                 one per scan pass
//   FUNCTION <bus>:<dev>.<fn> <vendor>:<device> <class code>
//   BUSES <buses the pass probed>
//   ADAPTERS <records filled>
//   PORTS <first>-<last>                      each range of I/O ports granted
//   MEMORY <first>-<last> read|write          each range of physical memory mapped
// The ports and memory listed are those of the scan alone: the BIOS area is
// searched for the BIOS32 line only after the scan.
#include <stdint.h>

#include "base/out.h"
#include "nic/discovery.h"
#include "pci/config.h"
#include "pci/config_space.h"
#include "platform/ports.h"
#include "platform/process.h"
#include "platforms/linux/hardware_access.h"
#include "platforms/linux/phys_mem.h"
#include "platforms/linux/port_grant.h"
#include "platforms/linux/run_lock.h"
#include "platforms/x86/bios32.h"

namespace {

constexpr int MAX_PASSES = 2;
constexpr int MAX_FUNCTIONS = 512;
constexpr int CLASS_SHIFT = 8;  // the class code sits above the revision byte
constexpr int MAX_RANGES = 64;

struct Visit {
    uint8_t pass;
    uint8_t bus, device, function;
    uint32_t id;
    uint32_t class_code;
};

struct ScanLog {
    int16_t detected_mechanism;
    int passes;
    uint16_t buses[MAX_PASSES];
    Visit visits[MAX_FUNCTIONS];
    int visit_count;
};

ScanLog scan_log;

void note_id(uint16_t bus, uint16_t device, uint16_t function, uint32_t id) {
    const bool pass_starts = bus == 0 && device == 0 && function == 0;
    if (pass_starts && scan_log.passes < MAX_PASSES) ++scan_log.passes;
    const int pass = scan_log.passes - 1;
    if (pass < 0) return;
    if (device == 0 && function == 0 && bus + 1u > scan_log.buses[pass])
        scan_log.buses[pass] = static_cast<uint16_t>(bus + 1);
    if (id == PCI_NO_FUNCTION || scan_log.visit_count >= MAX_FUNCTIONS) return;
    scan_log.visits[scan_log.visit_count++] = Visit{static_cast<uint8_t>(pass + 1),
                                                    static_cast<uint8_t>(bus),
                                                    static_cast<uint8_t>(device),
                                                    static_cast<uint8_t>(function),
                                                    id,
                                                    0};
}

void note_class(uint16_t bus, uint16_t device, uint16_t function, uint32_t value) {
    if (scan_log.visit_count == 0) return;
    Visit& last = scan_log.visits[scan_log.visit_count - 1];
    if (last.bus == bus && last.device == device && last.function == function) last.class_code = value >> CLASS_SHIFT;
}

void print_log(uint16_t adapters) {
    out_printf("MECHANISM %i\n", scan_log.detected_mechanism);
    for (int pass = 0; pass < scan_log.passes; ++pass) {
        out_printf("PASS %i\n", pass + 1);
        for (int i = 0; i < scan_log.visit_count; ++i) {
            const Visit& v = scan_log.visits[i];
            if (v.pass != pass + 1) continue;
            out_printf("FUNCTION %02X:%02X.%X %04X:%04X %06X\n", v.bus, v.device, v.function, v.id & 0xFFFF, v.id >> 16,
                       v.class_code);
        }
        out_printf("BUSES %u\n", scan_log.buses[pass]);
    }
    out_printf("ADAPTERS %u\n", adapters);
}

// What the scan asked the kernel for.
struct Grants {
    PortRange ports[MAX_RANGES];
    int port_ranges;
    PhysRange memory[MAX_RANGES];
    int memory_ranges;
};

Grants grants;

void note_grants() {
    grants.port_ranges = ports_granted(grants.ports, MAX_RANGES);
    grants.memory_ranges = phys_mem_mapped(grants.memory, MAX_RANGES);
}

void print_grants() {
    for (int i = 0; i < grants.port_ranges && i < MAX_RANGES; ++i) {
        out_printf("PORTS %X-%X\n", grants.ports[i].first, grants.ports[i].first + grants.ports[i].count - 1);
    }
    for (int i = 0; i < grants.memory_ranges && i < MAX_RANGES; ++i) {
        out_printf("MEMORY %X-%X %s\n", grants.memory[i].first, grants.memory[i].last,
                   grants.memory[i].writable ? "write" : "read");
    }
}

// The first pass reads with the mechanism detection found.
void observe(const PciConfigRead& read) {
    if (scan_log.detected_mechanism == 0) scan_log.detected_mechanism = read.mechanism;
    if (read.reg == PCI_REG_ID) note_id(read.bus, read.device, read.function, read.value);
    if (read.reg == PCI_REG_CLASS) note_class(read.bus, read.device, read.function, read.value);
}

}  // namespace

int main() {
    require_hardware_access();
    require_run_lock();  // the scan enables functions, as keston's does
    const bool pci = platform_has_pci();
    pci_observe_config_reads(observe);
    const uint16_t adapters = discover_adapters();
    note_grants();
    const bool bios32 = bios32_directory_present();
    out_printf("BIOS32 %s\n", bios32 ? "present" : "absent");
    out_printf("PCI %s\n", pci ? "present" : "absent");
    print_log(adapters);
    print_grants();
    process_exit(0);
}

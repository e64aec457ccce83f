// The virtual PC: a clock that advances with every bus access, an I/O bus and
// a physical memory bus, a PCI chipset answering configuration mechanism 1,
// mechanism 2 or both, the BIOS area, the 8254 and the adapters' register
// blocks. Everything is plain data, so a machine can be copied and compared.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/vpc/adapter.h"
#include "sim/vpc/pci_function.h"
#include "sim/vpc/pit.h"

namespace vpc {

constexpr uint32_t BIOS_AREA_BASE = 0xE0000;
constexpr uint32_t BIOS_AREA_SIZE = 0x20000;

struct Timing {
    uint64_t io_access_ns = 500;      // one port access
    uint64_t memory_access_ns = 250;  // one physical-memory access
    uint64_t spin_round_ns = 30;      // one turn of an empty processor loop
    uint64_t key_status_ns = 10000;   // the keyboard-status query
};

struct Chipset {
    bool mechanism1 = true;
    bool mechanism2 = false;
    uint32_t config_address = 0;  // mechanism 1's CONFIG_ADDRESS
    uint8_t enable_register = 0;  // mechanism 2's Configuration Space Enable
    uint8_t forward_register = 0;
};

struct BusStats {
    uint64_t port_reads = 0;
    uint64_t port_writes = 0;
    uint64_t memory_reads = 0;
    uint64_t memory_writes = 0;
    uint64_t stray_accesses = 0;  // DMA controller ports or the interrupt table
};

struct LocalDay {
    int year = 0;  // 0: take the host's date
    int month = 0;
    int day = 0;
};

// Told of every access to an adapter's EEPROM control register, with the
// register value seen or written (DO included).
struct ControlObserver {
    void (*notify)(void* context, int adapter, uint64_t now_ns, uint32_t control) = nullptr;
    void* context = nullptr;
};

// One bus access, for tests that check exact access sequences.
struct BusEvent {
    enum Kind { PortRead, PortWrite, MemoryRead, MemoryWrite } kind;
    uint32_t address;
    int bytes;
    uint32_t value;
};

struct Machine {
    uint64_t now_ns = 0;
    ControlObserver observer;
    std::vector<BusEvent>* bus_log = nullptr;  // when set, every access is appended
    Timing timing;
    Chipset chipset;
    Pit pit;
    std::vector<PciFunction> functions;
    std::vector<Adapter> adapters;
    std::array<uint8_t, BIOS_AREA_SIZE> bios{};
    LocalDay date;
    BusStats stats;
};

uint32_t machine_port_read(Machine& machine, uint16_t port, int bytes);
void machine_port_write(Machine& machine, uint16_t port, int bytes, uint32_t value);
uint32_t machine_memory_read(Machine& machine, uint32_t address, int bytes);
void machine_memory_write(Machine& machine, uint32_t address, int bytes, uint32_t value);

// The function at a location, or nullptr.
PciFunction* machine_find_function(Machine& machine, int bus, int device, int function);

}  // namespace vpc

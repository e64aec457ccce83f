// The platform functions of the virtual PC: every port and memory access goes
// to the attached machine and advances its clock. The console and the files
// are the host's.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/phys_memory.h"
#include "platform/ports.h"
#include "platform/timer.h"
#include "platforms/sim/session.h"
#include "platforms/x86/bios32.h"

namespace vpc {
namespace {

// Held, not owned: the machine must outlive its attachment.
Machine* attached = nullptr;

}  // namespace

void session_attach(Machine* machine) { attached = machine; }

// Ends the process instead of returning when nothing is attached, so the platform functions below
// use the reference without a test. session_attach must therefore come before the first of them.
Machine& session_machine() {
    if (attached == nullptr) {
        std::fputs("keston-sim: no machine attached\n", stderr);
        std::abort();
    }
    return *attached;
}

}  // namespace vpc

using vpc::session_machine;

// The number after the port is the access width in bytes; the machine's answer is narrowed to that
// width.
uint8_t port_in8(uint16_t port) { return static_cast<uint8_t>(machine_port_read(session_machine(), port, 1)); }
uint16_t port_in16(uint16_t port) { return static_cast<uint16_t>(machine_port_read(session_machine(), port, 2)); }
uint32_t port_in32(uint16_t port) { return machine_port_read(session_machine(), port, 4); }
void port_out8(uint16_t port, uint8_t value) { machine_port_write(session_machine(), port, 1, value); }
void port_out16(uint16_t port, uint16_t value) { machine_port_write(session_machine(), port, 2, value); }
void port_out32(uint16_t port, uint32_t value) { machine_port_write(session_machine(), port, 4, value); }

// Memory follows the same pattern as the ports, with the width in bytes after the address.
uint8_t phys_read8(uint32_t address) {
    return static_cast<uint8_t>(machine_memory_read(session_machine(), address, 1));
}
uint16_t phys_read16(uint32_t address) {
    return static_cast<uint16_t>(machine_memory_read(session_machine(), address, 2));
}
uint32_t phys_read32(uint32_t address) { return machine_memory_read(session_machine(), address, 4); }
void phys_write8(uint32_t address, uint8_t value) { machine_memory_write(session_machine(), address, 1, value); }
void phys_write16(uint32_t address, uint16_t value) { machine_memory_write(session_machine(), address, 2, value); }
void phys_write32(uint32_t address, uint32_t value) { machine_memory_write(session_machine(), address, 4, value); }

// The BIOS32 search reads through the same path as other memory, so each byte it looks at is an
// access the machine sees.
uint8_t bios_area_read8(uint32_t address) { return phys_read8(address); }

// The virtual PC has a BIOS: its BIOS32 service directory, or none, is in the
// machine file.
bool platform_has_pci() { return bios32_directory_present(); }

// No host time is spent: only the virtual clock moves. With 10 ns a round, 1000 rounds add 10000
// ns.
void cpu_spin(uint32_t rounds) {
    vpc::Machine& machine = session_machine();
    machine.now_ns += rounds * machine.timing.spin_round_ns;
}

// Charges the virtual clock for one look at the keyboard, so a loop that polls for a key still
// sees time pass.
void console_key_status_pause() {
    vpc::Machine& machine = session_machine();
    machine.now_ns += machine.timing.key_status_ns;
}

LocalDate clock_local_date() {
    const vpc::LocalDay& fixed = session_machine().date;
    // A year of 0 means the machine has no date of its own, and the host's local date is used. A
    // fixed date makes runs repeatable.
    if (fixed.year != 0) return {fixed.year, fixed.month, fixed.day};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

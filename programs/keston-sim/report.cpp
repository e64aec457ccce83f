#include "programs/keston-sim/report.h"

namespace vpc {
namespace {

constexpr int VIOLATIONS_LISTED = 10;

double microseconds(uint64_t ns) { return static_cast<double>(ns) / 1000.0; }

void print_adapter(FILE* out, int number, const PciFunction& function, const Adapter& adapter) {
    const AdapterStats& stats = adapter.stats;
    std::fprintf(out, "adapter %d (bus %u, device %02X): %llu control reads, %llu control writes", number, function.bus,
                 function.device, static_cast<unsigned long long>(stats.control_reads),
                 static_cast<unsigned long long>(stats.control_writes));
    if (stats.control_reads + stats.control_writes > 0) {
        std::fprintf(out, ", %.1f us from first to last access",
                     microseconds(stats.last_access_ns - stats.first_access_ns));
    }
    std::fputc('\n', out);
    const NetDriver& driver = adapter.driver;
    if (driver.present) {
        std::fprintf(out, "  network driver: %llu read requests, %llu write requests, %llu words written\n",
                     static_cast<unsigned long long>(driver.read_requests),
                     static_cast<unsigned long long>(driver.write_requests),
                     static_cast<unsigned long long>(driver.words_written));
    }
    if (!adapter.has_eeprom) return;
    const Eeprom93& chip = adapter.eeprom;
    std::fprintf(out, "  timing violations: %u\n", chip.violation_count);
    const uint32_t kept =
        chip.violation_count < EEPROM93_MAX_VIOLATIONS ? chip.violation_count : EEPROM93_MAX_VIOLATIONS;
    for (uint32_t i = 0; i < kept && i < VIOLATIONS_LISTED; ++i) {
        const Eeprom93Violation& v = chip.violations[i];
        std::fprintf(out, "    at %.3f us: %s (%llu ns, at least %u ns)\n", microseconds(v.time_ns),
                     eeprom93_violation_name(v.kind), static_cast<unsigned long long>(v.measured_ns), v.required_ns);
    }
}

}  // namespace

void print_report(FILE* out, const Machine& machine) {
    const BusStats& stats = machine.stats;
    std::fprintf(out, "virtual time: %.1f us\n", microseconds(machine.now_ns));
    std::fprintf(out, "bus accesses: %llu port reads, %llu port writes, %llu memory reads, %llu memory writes\n",
                 static_cast<unsigned long long>(stats.port_reads), static_cast<unsigned long long>(stats.port_writes),
                 static_cast<unsigned long long>(stats.memory_reads),
                 static_cast<unsigned long long>(stats.memory_writes));
    std::fprintf(out, "stray accesses (DMA controller ports, interrupt table): %llu\n",
                 static_cast<unsigned long long>(stats.stray_accesses));
    int number = 0;
    for (const PciFunction& function : machine.functions) {
        if (function.adapter >= 0) print_adapter(out, ++number, function, machine.adapters[function.adapter]);
    }
}

}  // namespace vpc

// One PCI function's configuration space as the hardware behaves: read-only
// identity, a command register that keeps what is written, error bits of the
// status register cleared by writing 1, and base address registers that keep
// only the bits their size allows.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

constexpr int BAR_COUNT = 6;

struct PciFunction {
    uint8_t bus = 0;
    uint8_t device = 0;
    uint8_t function = 0;
    std::array<uint32_t, 64> space{};         // 256 bytes of configuration space
    std::array<uint32_t, BAR_COUNT> bar_size{};  // bytes decoded; 0: no such BAR
    int adapter = -1;                         // index of its register block, or -1

    uint16_t vendor_id() const { return static_cast<uint16_t>(space[0]); }
    uint16_t command() const { return static_cast<uint16_t>(space[1]); }
    bool multi_function() const { return (space[3] >> 16) & 0x80; }
    uint32_t bar(int index) const { return space[4 + index]; }
    bool io_enabled() const { return command() & 0x1; }
    bool memory_enabled() const { return command() & 0x2; }
};

uint32_t pci_function_read(const PciFunction& function, uint8_t reg);
void pci_function_write(PciFunction& function, uint8_t reg, uint32_t value);

}  // namespace vpc

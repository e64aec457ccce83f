#include "sim/vpc/pci_function.h"

namespace vpc {
namespace {

constexpr int DWORD_COMMAND = 1;
constexpr int DWORD_HEADER = 3;  // cache line size, latency timer, header type, BIST
constexpr int DWORD_FIRST_BAR = 4;
constexpr int DWORD_INTERRUPT = 15;

constexpr uint32_t STATUS_WRITE_ONE_TO_CLEAR = 0xF900;  // parity, aborts, SERR, master abort...
constexpr uint32_t BAR_IO_SPACE = 0x1;

void write_command_status(PciFunction& function, uint32_t value) {
    uint32_t& dword = function.space[DWORD_COMMAND];
    const uint32_t status = dword >> 16;
    const uint32_t cleared = (value >> 16) & STATUS_WRITE_ONE_TO_CLEAR;
    dword = ((status & ~cleared) << 16) | (value & 0xFFFF);
}

void write_bar(PciFunction& function, int index, uint32_t value) {
    const uint32_t size = function.bar_size[index];
    uint32_t& bar = function.space[DWORD_FIRST_BAR + index];
    if (size == 0) return;
    const uint32_t type_bits = bar & (bar & BAR_IO_SPACE ? 0x3u : 0xFu);
    bar = (value & ~(size - 1)) | type_bits;
}

}  // namespace

uint32_t pci_function_read(const PciFunction& function, uint8_t reg) { return function.space[reg >> 2]; }

void pci_function_write(PciFunction& function, uint8_t reg, uint32_t value) {
    const int dword = reg >> 2;
    if (dword == DWORD_COMMAND) {
        write_command_status(function, value);
    } else if (dword >= DWORD_FIRST_BAR && dword < DWORD_FIRST_BAR + BAR_COUNT) {
        write_bar(function, dword - DWORD_FIRST_BAR, value);
    } else if (dword == DWORD_HEADER) {
        // Cache line size and latency timer are the only writable bytes.
        function.space[dword] = (function.space[dword] & 0xFFFF0000) | (value & 0xFFFF);
    } else if (dword == DWORD_INTERRUPT) {
        function.space[dword] = (function.space[dword] & 0xFFFFFF00) | (value & 0xFF);
    }
}

}  // namespace vpc

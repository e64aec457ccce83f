#include "sim/vpc/adapter.h"

namespace vpc {
namespace {

uint32_t control_offset(Window window) { return window == Window::Io ? ADAPTER_IO_CONTROL : ADAPTER_MEMORY_CONTROL; }
int control_bytes(Window window) { return window == Window::Io ? 2 : 4; }

// Which byte of the control register `offset` is, or -1.
int control_byte_index(Window window, uint32_t offset) {
    const uint32_t base = control_offset(window);
    if (offset < base || offset >= base + static_cast<uint32_t>(control_bytes(window))) return -1;
    return static_cast<int>(offset - base);
}

void note_access(AdapterStats& stats, uint64_t now_ns) {
    if (stats.control_reads + stats.control_writes == 0) stats.first_access_ns = now_ns;
    stats.last_access_ns = now_ns;
}

}  // namespace

uint32_t adapter_control_value(Adapter& adapter, uint64_t now_ns) {
    bool data_out = true;  // nothing drives DO: the line floats high
    if (adapter.has_eeprom) data_out = eeprom93_do(adapter.eeprom, now_ns);
    return (adapter.control_latch & ~EECTL_DO) | (data_out ? EECTL_DO : 0);
}

uint32_t adapter_control_peek(const Adapter& adapter, uint64_t now_ns) {
    const bool data_out = adapter.has_eeprom ? eeprom93_do_level(adapter.eeprom, now_ns) : true;
    return (adapter.control_latch & ~EECTL_DO) | (data_out ? EECTL_DO : 0);
}

uint32_t adapter_read(Adapter& adapter, uint64_t now_ns, Window window, uint32_t offset, int bytes) {
    uint32_t value = 0;
    bool control_sampled = false;
    uint32_t control = 0;
    for (int i = 0; i < bytes; ++i) {
        const uint32_t at = offset + static_cast<uint32_t>(i);
        const int index = control_byte_index(window, at);
        uint8_t byte = 0xFF;
        if (index >= 0) {
            if (!control_sampled) {
                control = adapter_control_value(adapter, now_ns);
                control_sampled = true;
            }
            byte = static_cast<uint8_t>(control >> (8 * index));
        } else if (at < adapter.registers.size()) {
            byte = adapter.registers[at];
        }
        value |= static_cast<uint32_t>(byte) << (8 * i);
    }
    if (control_sampled) {
        note_access(adapter.stats, now_ns);
        ++adapter.stats.control_reads;
    }
    return value;
}

void adapter_write(Adapter& adapter, uint64_t now_ns, Window window, uint32_t offset, int bytes, uint32_t value) {
    bool control_touched = false;
    for (int i = 0; i < bytes; ++i) {
        const uint32_t at = offset + static_cast<uint32_t>(i);
        const uint8_t byte = static_cast<uint8_t>(value >> (8 * i));
        const int index = control_byte_index(window, at);
        if (index >= 0) {
            const uint32_t shift = 8u * static_cast<uint32_t>(index);
            adapter.control_latch =
                (adapter.control_latch & ~(0xFFu << shift)) | (static_cast<uint32_t>(byte) << shift);
            control_touched = true;
        } else if (at < adapter.registers.size()) {
            adapter.registers[at] = byte;
        }
    }
    if (!control_touched) return;
    note_access(adapter.stats, now_ns);
    ++adapter.stats.control_writes;
    if (adapter.has_eeprom) {
        const uint32_t pins = adapter.control_latch;
        eeprom93_drive(adapter.eeprom, now_ns, pins & EECTL_CS, pins & EECTL_SK, pins & EECTL_DI);
    }
}

}  // namespace vpc

#include "sim/vpc/pit.h"

namespace vpc {
namespace {
constexpr uint8_t COMMAND_CHANNEL_MASK = 0xC0;
constexpr uint8_t COMMAND_ACCESS_MASK = 0x30;  // 00: counter latch
}  // namespace

uint16_t pit_count_at(const Pit& pit, uint64_t now_ns) {
    const uint64_t clocks = now_ns / TIMER_CLOCK_NS + pit.phase_clocks;
    return static_cast<uint16_t>(0x10000u - (2 * clocks) % 0x10000u);
}

void pit_write_command(Pit& pit, uint64_t now_ns, uint8_t command) {
    if ((command & COMMAND_CHANNEL_MASK) != 0) return;  // other channels are not modelled
    if ((command & COMMAND_ACCESS_MASK) == 0 && !pit.latched) {
        pit.latch = pit_count_at(pit, now_ns);
        pit.latched = true;
    }
    pit.high_byte_next = false;
}

uint8_t pit_read_channel0(Pit& pit, uint64_t now_ns) {
    const uint16_t count = pit.latched ? pit.latch : pit_count_at(pit, now_ns);
    const bool high = pit.high_byte_next;
    pit.high_byte_next = !pit.high_byte_next;
    if (high) pit.latched = false;  // the latch holds until both bytes are read
    return static_cast<uint8_t>(high ? count >> 8 : count & 0xFF);
}

}  // namespace vpc

// Channel 0 of the 8254 timer as the BIOS leaves it: mode 3 (square wave),
// full reload of 65536, counting down by 2 at each input clock (TIMER_CLOCK_NS).
// Only the latch command and the two reads of the count are modelled.
#pragma once

#include <cstdint>

#include "platform/timer.h"

namespace vpc {

struct Pit {
    uint64_t phase_clocks = 0;  // clocks already counted at virtual time 0
    bool latched = false;
    uint16_t latch = 0;
    bool high_byte_next = false;
};

uint16_t pit_count_at(const Pit& pit, uint64_t now_ns);
void pit_write_command(Pit& pit, uint64_t now_ns, uint8_t command);
uint8_t pit_read_channel0(Pit& pit, uint64_t now_ns);

}  // namespace vpc

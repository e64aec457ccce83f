// A stand-in for the 8254's channel-0 counter, made from a nanosecond clock:
// a 16-bit down-counter that falls by 2 for every TIMER_CLOCK_NS.
//
// The counter never runs ahead of real time between two readings: each
// reading counts only the whole timer clocks since the previous reading and
// drops the rest, and a reading taken less than one clock after the previous
// one first waits out that clock. So a pause of n clocks measured on it, as
// delay_clocks does, lasts at least n x 838 ns, where a counter that ticked on
// fixed boundaries could end a pause almost one clock early.
#pragma once

#include <stdint.h>

#include "platform/timer.h"

constexpr uint16_t TIMER_COUNTER_UNITS_PER_CLOCK = 2;

struct TimerCounter {
    bool started;
    uint64_t last_ns;  // clock reading of the previous counter reading
    uint16_t count;
};

uint16_t timer_counter_read(TimerCounter& counter, uint64_t (*clock_ns)());

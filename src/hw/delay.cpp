#include "hw/delay.h"

#include "platform/timer.h"

void delay_clocks(uint16_t clocks) {
    const uint16_t target = static_cast<uint16_t>(2u * clocks);
    const uint16_t start = pit_read_counter();
    uint16_t current = start;
    // A down-counter: elapsed units are start - current, modulo 65536, which
    // stays right across a reload as long as less than a full pass went by.
    while (static_cast<uint16_t>(start - current) < target) current = pit_read_counter();
}

uint16_t delay_us_to_clocks(uint16_t microseconds) {
    const uint32_t clocks = (static_cast<uint32_t>(microseconds) * 1000u + TIMER_CLOCK_NS / 2) / TIMER_CLOCK_NS;
    return static_cast<uint16_t>(clocks);
}

void delay_us(uint16_t microseconds) { delay_clocks(delay_us_to_clocks(microseconds)); }

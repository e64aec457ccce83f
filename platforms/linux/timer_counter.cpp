/*
 * Turns elapsed nanoseconds into counter steps; the first reading only records the time and
 * returns the count as it stands, later ones poll the given clock.
 */
#include "platforms/linux/timer_counter.h"

uint16_t timer_counter_read(TimerCounter& counter, uint64_t (*clock_ns)()) {
    uint64_t now = clock_ns();
    if (!counter.started) {
        counter.started = true;
        counter.last_ns = now;
        return counter.count;
    }
    while (now - counter.last_ns < TIMER_CLOCK_NS) now = clock_ns();
    const uint64_t clocks = (now - counter.last_ns) / TIMER_CLOCK_NS;
    // The cast wraps modulo 65536: from 1, one clock gives 65535.
    counter.count = static_cast<uint16_t>(counter.count - clocks * TIMER_COUNTER_UNITS_PER_CLOCK);
    counter.last_ns = now;
    return counter.count;
}

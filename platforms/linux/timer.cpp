// Pauses on Linux, where the 8254 belongs to the kernel: the timer counter is
// made from the monotonic clock, and processor-speed loops get a floor in real
// time so that a fast processor cannot shorten them.
#include <stdint.h>

#include "platform/console.h"
#include "platform/timer.h"
#include "platforms/linux/clock.h"
#include "platforms/linux/timer_counter.h"

namespace {

// The size probe of the EEPROM paces its clock edges with 4096 rounds. At
// 10 ns a round that is at least 41 us per edge: far slower than the slowest
// Microwire parts need (a 250 kHz clock, 2 us per half period), whatever the
// processor.
constexpr uint64_t CPU_SPIN_MIN_NS_PER_ROUND = 10;

// Asking the keyboard for a key under DOS takes some microseconds; the
// configuration probe only needs the bus to settle that long.
constexpr uint64_t KEY_STATUS_PAUSE_NS = 10000;

TimerCounter counter;

}  // namespace

uint16_t pit_read_counter() { return timer_counter_read(counter, monotonic_ns); }

void cpu_spin(uint32_t rounds) {
    const uint64_t start = monotonic_ns();
    for (uint32_t i = 0; i < rounds; ++i) {
        __asm__ volatile("" ::: "memory");  // keeps the loop from being folded away
    }
    wait_until_elapsed_ns(start, static_cast<uint64_t>(rounds) * CPU_SPIN_MIN_NS_PER_ROUND);
}

void console_key_status_pause() { wait_until_elapsed_ns(monotonic_ns(), KEY_STATUS_PAUSE_NS); }

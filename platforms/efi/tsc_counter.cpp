// The timer counter made from the time-stamp counter. Calibration measures
// the time-stamp ticks of a Stall of known length; Stall lasts at least as
// long as asked, so the ticks found per microsecond are never fewer than
// the true ones, and a counter derived from them falls no faster than the
// 8254's would. Of several calibrations the fewest ticks is the closest.
#include "platforms/efi/runtime/efi_services.h"
#include "platforms/efi/timer_source.h"

namespace {

constexpr uint32_t CALIBRATION_MICROSECONDS = 5000;
constexpr int CALIBRATIONS = 3;
// The counter falls by 2 per 838 ns clock: one unit is 419 ns.
constexpr uint64_t NANOSECONDS_PER_UNIT = 419;

uint64_t start_ticks;
// Counter units per time-stamp tick, as a fraction with 32 bits after the
// point, rounded down.
uint64_t units_per_tick_q32;

uint64_t read_tsc() {
    uint32_t low;
    uint32_t high;
    __asm__ volatile("rdtsc" : "=a"(low), "=d"(high));
    return static_cast<uint64_t>(high) << 32 | low;
}

}  // namespace

void tsc_counter_calibrate() {
    uint64_t fewest = ~0ull;
    for (int i = 0; i < CALIBRATIONS; ++i) {
        const uint64_t before = read_tsc();
        efi_stall(CALIBRATION_MICROSECONDS);
        const uint64_t ticks = read_tsc() - before;
        if (ticks < fewest) fewest = ticks;
    }
    if (fewest == 0) fewest = 1;
    const uint64_t units = CALIBRATION_MICROSECONDS * 1000ull;  // times 1/419 below
    units_per_tick_q32 = (units << 32) / (fewest * NANOSECONDS_PER_UNIT);
    start_ticks = read_tsc();
}

// The product wraps modulo 2^64, which keeps its bits 32 to 47 (the whole
// units modulo 65536) exact however long the program runs.
uint16_t tsc_counter_read() {
    const uint64_t units = ((read_tsc() - start_ticks) * units_per_tick_q32) >> 32;
    return static_cast<uint16_t>(0u - static_cast<uint16_t>(units));
}

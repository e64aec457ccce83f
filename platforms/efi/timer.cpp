// The timer counter from the source chosen at its first reading.
#include "platform/timer.h"
#include "platforms/efi/timer_source.h"

namespace {
TimerSource source_in_use = TIMER_NOT_CHOSEN;
}  // namespace

void timer_use(TimerSource source) {
    if (source == TIMER_PIT_CHANNEL2 && !pit2_start()) source = TIMER_CALIBRATED_TSC;
    if (source == TIMER_CALIBRATED_TSC) tsc_counter_calibrate();
    source_in_use = source;
}

TimerSource timer_source() {
    if (source_in_use == TIMER_NOT_CHOSEN) timer_use(TIMER_PIT_CHANNEL2);
    return source_in_use;
}

uint16_t pit_read_counter() { return timer_source() == TIMER_PIT_CHANNEL2 ? pit2_read_counter() : tsc_counter_read(); }

// Where the timer counter of pit_read_counter comes from. A PC's 8254 is
// used where it answers: its channel 2, which the firmware leaves alone
// (channel 0 paces the firmware's own timer interrupt, at a count of its
// choosing). A machine whose 8254 does not count gets a counter made from
// the processor's time-stamp counter, calibrated against the firmware's
// Stall, which never ends early: the rate it finds is never below the true
// one, so pauses measured with it are never shorter than asked.
#pragma once

#include <stdint.h>

enum TimerSource { TIMER_NOT_CHOSEN, TIMER_PIT_CHANNEL2, TIMER_CALIBRATED_TSC };

// The source in use; the first call chooses it.
TimerSource timer_source();
// Makes the given source the one in use (the self-test tries both).
void timer_use(TimerSource source);
// The sources themselves.
// Programs channel 2 to count as the counter must; true when it then counts
// at the 8254's rate, measured against Stall. The first start also has the
// channel's gate put back as it was when the program ends.
bool pit2_start();
uint16_t pit2_read_counter();
void pit2_release();
void tsc_counter_calibrate();
uint16_t tsc_counter_read();

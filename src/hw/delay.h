// Busy-wait pauses measured on the timer counter (see pit_read_counter). Each
// pause lasts at least its time; it must stay well below one pass of the
// counter (32768 clocks, about 27 ms), which the program never comes near.
#pragma once

#include <stdint.h>

#include "platform/timer.h"

// Waits n timer clocks (n x TIMER_CLOCK_NS); the counter falls by 2 per clock.
void delay_clocks(uint16_t clocks);
// Waits n microseconds, rounded to the nearest timer clock.
void delay_us(uint16_t microseconds);
// The clocks delay_us waits for n microseconds.
uint16_t delay_us_to_clocks(uint16_t microseconds);

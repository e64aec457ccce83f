// The timer the pauses are measured with, and a pause of the processor's own.
#pragma once

#include <stdint.h>

// One input clock of the PC's 8254 timer (1.193182 MHz), rounded to whole
// nanoseconds.
constexpr uint32_t TIMER_CLOCK_NS = 838;

// The free-running timer counter: a 16-bit down-counter that falls by 2
// every TIMER_CLOCK_NS and wraps at 65536, as channel 0 of the PC's 8254
// does in mode 3.
uint16_t pit_read_counter();

// A processor-speed pause of `rounds` turns of an empty loop; its length in
// time depends on the machine and is not measured.
void cpu_spin(uint32_t rounds);

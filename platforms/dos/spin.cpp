#include "platform/timer.h"

// The empty asm statement is a side effect the compiler must keep, so the
// loop turns as often as asked.
void cpu_spin(uint32_t rounds) {
    for (uint32_t round = 0; round < rounds; ++round) __asm__ volatile("");
}

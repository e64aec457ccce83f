// The monotonic clock every pause on Linux is measured with.
#pragma once

#include <stdint.h>

// Nanoseconds of CLOCK_MONOTONIC: never set back, unaffected by clock changes.
uint64_t monotonic_ns();
// Busy-waits until at least `ns` nanoseconds have passed since `start_ns`.
void wait_until_elapsed_ns(uint64_t start_ns, uint64_t ns);

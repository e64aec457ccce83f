#include "platforms/linux/clock.h"

#include <time.h>

namespace {
constexpr uint64_t NS_PER_SECOND = 1000000000u;
}

uint64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NS_PER_SECOND + static_cast<uint64_t>(now.tv_nsec);
}

void wait_until_elapsed_ns(uint64_t start_ns, uint64_t ns) {
    while (monotonic_ns() - start_ns < ns) {
    }
}

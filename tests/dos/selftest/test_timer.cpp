// Pauses measured against the BIOS tick count. The BIOS counts one tick per
// 65536 clocks of the same 8254 input the pauses are paced by, so a series
// of pauses that starts right after a tick must see at least
// total clocks / 65536 ticks go by. A pause that ends early falls short of
// that; one that runs far too long (a counter read as falling by 1 per clock
// instead of 2, say) overshoots the upper bound of the long pauses.
//
// The pauses count on channel 0 running in mode 3, where the count falls by
// 2 per clock, as PC BIOSes and DOSBox leave it. SeaBIOS, QEMU's firmware,
// leaves it in mode 2, where the count falls by 1 per clock: there every
// pause lasts twice its clocks, which is still long enough, and the bounds
// double.
#include "base/out.h"
#include "check.h"
#include "groups.h"
#include "hw/delay.h"
#include "machine.h"

namespace {

constexpr uint32_t CLOCKS_PER_TICK = 65536;
constexpr uint8_t RATE_GENERATOR = 2;  // count falls by 1 per clock
constexpr uint8_t SQUARE_WAVE = 3;     // count falls by 2 per clock

struct PauseCase {
    const char* name;
    bool microseconds;  // delay_us rather than delay_clocks
    uint16_t amount;
    uint16_t clocks_each;
    uint32_t repeats;
};

const PauseCase PAUSE_CASES[] = {
    {"timer: delay_clocks(119) lasts at least 119 clocks", false, 119, 119, 11000},
    {"timer: delay_clocks(20000) lasts at least 20000 clocks", false, 20000, 20000, 60},
    {"timer: delay_us(100) lasts at least 119 clocks", true, 100, 119, 11000},
};

void wait_for_tick() {
    const uint32_t start = machine_bios_ticks();
    while (machine_bios_ticks() == start) {
    }
}

void run_pauses(const PauseCase& pause) {
    for (uint32_t i = 0; i < pause.repeats; ++i) {
        if (pause.microseconds) {
            delay_us(pause.amount);
        } else {
            delay_clocks(pause.amount);
        }
    }
}

void test_pause(const PauseCase& pause, uint32_t stretch) {
    wait_for_tick();
    const uint32_t start = machine_bios_ticks();
    run_pauses(pause);
    const uint32_t ticks = machine_bios_ticks() - start;
    const uint32_t clocks = pause.clocks_each * pause.repeats * stretch;
    const uint32_t at_least = clocks / CLOCKS_PER_TICK;
    const uint32_t at_most = clocks * 3 / 2 / CLOCKS_PER_TICK + 1;
    check(ticks >= at_least && ticks <= at_most, pause.name);
    out_printf("     %u ticks for %u clocks of pauses, at least %u\n", ticks, clocks, at_least);
}

}  // namespace

void test_timer() {
    const uint8_t mode = machine_timer_mode();
    check(mode == SQUARE_WAVE || mode == RATE_GENERATOR, "timer: channel 0 runs in mode 3 or 2");
    const uint32_t stretch = mode == RATE_GENERATOR ? 2 : 1;
    out_printf("     channel 0 in mode %u: each pause lasts %u times its clocks\n", mode, stretch);
    for (const PauseCase& pause : PAUSE_CASES) test_pause(pause, stretch);
}

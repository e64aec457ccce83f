// Pauses against the firmware's clock. The ACPI power-management timer runs
// at exactly three times the 8254's rate and is what the firmware's Stall
// counts on; it is checked against Stall first, then every single pause is
// measured on it: none may be shorter than asked. How much longer they run
// depends on how busy the emulating host is, so that is shown, not checked.
// "Asked" allows for two steps of granularity: the timer counter
// moves in whole clocks, so a pause that starts just before a step counts
// that step at once (one clock, three ticks, short at most), and each of
// the two readings of the power-management timer can lose one tick between
// them. Both sources
// of the timer counter are tried: the 8254 (which QEMU has) and the
// time-stamp counter calibrated against Stall.
#include "acpi_tables.h"
#include "base/fmt.h"
#include "base/out.h"
#include "check.h"
#include "groups.h"
#include "hw/delay.h"
#include "platform/platform.h"
#include "platforms/efi/runtime/efi_services.h"
#include "platforms/efi/timer_source.h"

namespace {

constexpr uint32_t PM_TICKS_PER_CLOCK = 3;
constexpr uint32_t PM_TICKS_GRANULARITY = PM_TICKS_PER_CLOCK + 1;
constexpr uint32_t STALL_MICROSECONDS = 10000;
constexpr uint32_t PM_TICKS_IN_STALL = 35795;  // 3.579545 MHz for 10 ms

struct PauseCase {
    const char* name;
    bool microseconds;  // delay_us rather than delay_clocks
    uint16_t amount;
    uint16_t clocks;  // what the pause must last
    uint32_t repeats;
};

const PauseCase PAUSE_CASES[] = {
    {"delay_clocks(119)", false, 119, 119, 200},
    {"delay_clocks(20000)", false, 20000, 20000, 10},
    {"delay_us(100)", true, 100, 119, 200},
};

AcpiTables tables;

uint32_t pm_ticks() { return port_in32(tables.pm_timer_port) & tables.pm_timer_mask; }
uint32_t pm_since(uint32_t start) { return (pm_ticks() - start) & tables.pm_timer_mask; }

void pause(const PauseCase& c) {
    if (c.microseconds) {
        delay_us(c.amount);
    } else {
        delay_clocks(c.amount);
    }
}

void test_pauses(const char* source_name, const PauseCase& c) {
    const uint32_t least = c.clocks * PM_TICKS_PER_CLOCK - PM_TICKS_GRANULARITY;
    const uint32_t long_limit = least * 2 + 100;
    uint32_t shortest = ~0u;
    uint32_t too_short = 0;
    uint32_t too_long = 0;
    for (uint32_t i = 0; i < c.repeats; ++i) {
        const uint32_t start = pm_ticks();
        pause(c);
        const uint32_t ticks = pm_since(start);
        if (ticks < shortest) shortest = ticks;
        too_short += ticks < least;
        too_long += ticks > long_limit;
    }
    char name[96];
    fmt_format(name, sizeof name, "timer, %s: no %s shorter than asked", source_name, c.name);
    check_equal(too_short, 0, name);
    out_printf("     shortest %u ticks of the power-management timer, %u needed; %u over %u\n", shortest, least,
               too_long, long_limit);
}

void test_source(TimerSource source, const char* name) {
    timer_use(source);
    check_equal(timer_source(), source,
                source == TIMER_PIT_CHANNEL2 ? "timer: the 8254's channel 2 answers"
                                             : "timer: the calibrated counter is in use");
    if (timer_source() != source) return;
    for (const PauseCase& c : PAUSE_CASES) test_pauses(name, c);
}

}  // namespace

void test_timer() {
    tables = acpi_tables_find();
    if (tables.pm_timer_port == 0) {
        check(false, "timer: the firmware's power-management timer is found");
        return;
    }
    const uint32_t start = pm_ticks();
    efi_stall(STALL_MICROSECONDS);
    const uint32_t stalled = pm_since(start);
    out_printf("     Stall(%u) lasted %u ticks\n", STALL_MICROSECONDS, stalled);
    check(stalled >= PM_TICKS_IN_STALL - 1, "timer: the power-management timer runs with the firmware's Stall");
    test_source(TIMER_PIT_CHANNEL2, "8254");
    test_source(TIMER_CALIBRATED_TSC, "time-stamp counter");
}

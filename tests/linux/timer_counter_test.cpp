// The timer counter of the Linux build against a scripted clock: it must
// never count more clocks than really passed, so that every pause measured
// on it lasts at least its time.
#include "platforms/linux/timer_counter.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include "hw/delay.h"

namespace {

// A clock that moves on by a fixed step at every look.
uint64_t fake_now = 0;
uint64_t fake_step = 0;
uint64_t fake_clock() {
    fake_now += fake_step;
    return fake_now;
}

class TimerCounterTest : public ::testing::Test {
   protected:
    void SetUp() override {
        fake_now = 1000000;
        fake_step = 100;
    }
    TimerCounter counter{};
};

TEST_F(TimerCounterTest, FirstReadingReturnsAtOnceAndLaterOnesWaitOneClock) {
    const uint16_t first = timer_counter_read(counter, fake_clock);
    const uint64_t first_time = fake_now;
    EXPECT_EQ(first, 0);
    const uint16_t second = timer_counter_read(counter, fake_clock);
    EXPECT_GE(fake_now - first_time, TIMER_CLOCK_NS);
    EXPECT_EQ(static_cast<uint16_t>(first - second), TIMER_COUNTER_UNITS_PER_CLOCK);
}

TEST_F(TimerCounterTest, CountsDownByTwoPerClockAcrossTheReload) {
    timer_counter_read(counter, fake_clock);
    fake_step = 3 * TIMER_CLOCK_NS;  // one look, three whole clocks
    EXPECT_EQ(timer_counter_read(counter, fake_clock), 65530);
}

// However the clock moves between looks, a pause of n clocks measured the
// way delay_clocks measures it lasts at least n x 838 ns.
TEST_F(TimerCounterTest, PausesNeverEndEarly) {
    const uint64_t steps[] = {1, 100, 419, 837, 838, 839, 1675, 1677, 5000, 30000};
    const uint16_t pauses[] = {0, 1, 2, 10, 50, 100, 119};
    for (uint64_t step : steps) {
        for (uint16_t clocks : pauses) {
            fake_step = step;
            TimerCounter fresh{};
            timer_counter_read(fresh, fake_clock);  // an earlier pause
            const uint16_t start = timer_counter_read(fresh, fake_clock);
            const uint64_t begin = fake_now;  // the start reading's look at the clock
            uint16_t current = start;
            while (static_cast<uint16_t>(start - current) < 2u * clocks)
                current = timer_counter_read(fresh, fake_clock);
            EXPECT_GE(fake_now - begin, clocks * TIMER_CLOCK_NS) << "step " << step << " ns, " << clocks << " clocks";
        }
    }
}

// The real counter and the real clock, through the program's own delays:
// only a lower bound is checked, which no slow machine can break.
TEST(LinuxDelayTest, DelaysLastAtLeastTheirClocks) {
    for (uint16_t clocks : {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{50}, uint16_t{119}}) {
        timespec before{};
        timespec after{};
        clock_gettime(CLOCK_MONOTONIC, &before);
        delay_clocks(clocks);
        clock_gettime(CLOCK_MONOTONIC, &after);
        const int64_t elapsed = (after.tv_sec - before.tv_sec) * INT64_C(1000000000) + (after.tv_nsec - before.tv_nsec);
        EXPECT_GE(elapsed, int64_t{clocks} * int64_t{TIMER_CLOCK_NS}) << clocks << " clocks";
    }
}

}  // namespace

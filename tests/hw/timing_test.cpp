// Pauses on the virtual 8254 and register access through access profiles.
#include <gtest/gtest.h>

#include "hw/delay.h"
#include "hw/reg.h"
#include "machine_json.h"
#include "platform/timer.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

using Kind = vpc::BusEvent::Kind;

// GoogleTest calls SetUp before each test, including each ProfileTest case, so every test starts
// from a newly loaded machine description.
class TimingTest : public SimFixture {
   protected:
    void SetUp() override { load(machine_json()); }
};

TEST_F(TimingTest, MicrosecondsRoundToTheNearestTimerClock) {
    const struct {
        uint16_t us;
        uint16_t clocks;
    } cases[] = {{0, 0}, {1, 1}, {100, 119}, {838, 1000}, {2, 2}};
    for (const auto& c : cases) EXPECT_EQ(delay_us_to_clocks(c.us), c.clocks) << c.us << " us";
}

TEST_F(TimingTest, EveryPauseLastsAtLeastItsClocks) {
    for (uint16_t clocks : {1, 2, 10, 50, 100, 119, 1000}) {
        const uint64_t start = machine.now_ns;
        delay_clocks(clocks);
        // 838 ns is slightly less than a real clock, which keeps this a true lower bound.
        EXPECT_GE(machine.now_ns - start, clocks * 838u) << clocks << " clocks";
    }
}

// One latch command to port 0x43, then the two halves of the count from port 0x40.
TEST_F(TimingTest, ZeroClocksReadsTheCounterOnce) {
    log.clear();
    delay_clocks(0);
    EXPECT_EQ(events_at(Kind::PortWrite, 0x43).size(), 1u);
    EXPECT_EQ(events_at(Kind::PortRead, 0x40).size(), 2u);
}

TEST_F(TimingTest, PauseAcrossTheCounterReload) {
    // Start 2 clocks before the count wraps from 0 back to 65536.
    const uint64_t clocks_per_pass = 32768;
    machine.pit.phase_clocks = clocks_per_pass - 2;
    const uint64_t start = machine.now_ns;
    delay_clocks(10);
    // The lower bound fails a pause that takes the jump in the count for elapsed time; the upper
    // bound fails one that waits out another pass of 32768 clocks.
    EXPECT_GE(machine.now_ns - start, 10u * 838u);
    EXPECT_LT(machine.now_ns - start, 100u * 838u);
}

TEST_F(TimingTest, CounterIsReadLowByteFirst) {
    machine.pit.phase_clocks = 0x1234;  // count = 65536 - 2 * 0x1234
    const uint16_t expected = static_cast<uint16_t>(0x10000 - 2 * 0x1234);
    const uint16_t count = pit_read_counter();
    // The count falls by 2 a clock, so 4 allows two clocks. Expected is 0xDB98; swapped bytes
    // would give 0x98DB, far outside. A count above the expected one wraps in 16 bits to a large
    // difference and fails too.
    EXPECT_LE(static_cast<uint16_t>(expected - count), 4);  // the latch comes a few clocks in
}

struct ProfileCase {
    AccessProfile profile;
    Kind read_kind;
    int bytes;
};

class ProfileTest : public TimingTest, public ::testing::WithParamInterface<ProfileCase> {};

// The address is not a multiple of 4, yet a four-byte read must still appear as one bus event, not
// several.
TEST_P(ProfileTest, WidthAndSpaceFollowTheProfile) {
    log.clear();
    reg_read(0x1234E00E, GetParam().profile);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, GetParam().read_kind);
    EXPECT_EQ(log[0].bytes, GetParam().bytes);
    // In port space only the low 16 bits of the address count.
    EXPECT_EQ(log[0].address, GetParam().read_kind == Kind::PortRead ? 0xE00Eu : 0x1234E00Eu);
}

// Among the raw profiles, those with bit 0 set read memory and the others read ports; a high byte
// of 0x00, 0x02 or 0x06 gives 1, 2 or 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileTest,
    ::testing::Values(ProfileCase{PROFILE_IO_BYTE, Kind::PortRead, 1},
                      ProfileCase{PROFILE_MEM_DWORD, Kind::MemoryRead, 4}, ProfileCase{0x0600, Kind::PortRead, 4},
                      ProfileCase{0x0201, Kind::MemoryRead, 2}, ProfileCase{0x0002, Kind::PortRead, 1},
                      ProfileCase{0x0000, Kind::PortRead, 1}, ProfileCase{0x0601, Kind::MemoryRead, 4}));

TEST_F(TimingTest, NarrowWritesDropTheUpperBits) {
    log.clear();
    reg_write(0x80, 0x1FF, PROFILE_IO_BYTE);
    reg_write(0x80, 0x12345678, 0x0200);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].value, 0xFFu);
    EXPECT_EQ(log[1].value, 0x5678u);
    // Reads must come back with the bits above the profile's width clear.
    EXPECT_LT(reg_read(0x80, PROFILE_IO_BYTE), 0x100u);
    EXPECT_LT(reg_read(0x80, 0x0200), 0x10000u);
}

}  // namespace

// Program cycles in virtual time (busy/ready on DO) and the deliberate faults.
#include <gtest/gtest.h>

#include <ostream>

#include "param_name.h"
#include "sim/eeprom93/eeprom93.h"
#include "wire_host.h"

namespace {

constexpr uint16_t BASE = 0x2000;
constexpr uint64_t MS = 1'000'000;

// A 64-word part, write-enabled, that has just received a complete WRITE of word 5
// and is waiting for CS to fall.
class ProgramCycle : public ::testing::Test {
   protected:
    void SetUp() override {
        init_counting(chip, 64, BASE);
        host.frame(ewen_bits(6));
        host.select();
        host.send("1 01 000101 0000000011111111");
    }

    Eeprom93 chip;
    WireHost host{chip};
};

TEST_F(ProgramCycle, StartsWhenCsFallsAndShowsBusyThenReady) {
    host.wait(5 * MS);  // CS held high: nothing starts yet
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    host.set_cs(false);
    const uint64_t fall = host.now();
    host.wait(1000);
    host.select();
    EXPECT_FALSE(host.read_do()) << "busy";
    host.wait(fall + EEPROM93_PROGRAM_NS - 1 - host.now());
    EXPECT_FALSE(host.read_do()) << "still busy 1 ns before the cycle ends";
    host.wait(1);
    EXPECT_TRUE(host.read_do()) << "ready";
    host.deselect();
    EXPECT_EQ(read_word(host, 6, 5), 0x00FF);
    EXPECT_EQ(chip.violation_count, 0u);
}

TEST_F(ProgramCycle, CommandsDuringBusyAreIgnored) {
    host.deselect();
    host.select();
    host.send("1 10 000101");  // READ while busy
    EXPECT_FALSE(host.read_do());
    EXPECT_EQ(host.receive(16), 0u) << "DO keeps showing busy, not data";
    host.deselect();
    host.frame("1 11 000110");  // ERASE while busy
    ASSERT_TRUE(wait_ready(host, 3 * EEPROM93_PROGRAM_NS));
    host.deselect();
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    EXPECT_EQ(read_word(host, 6, 6), BASE + 6);
    ASSERT_EQ(chip.violation_count, 2u);
    EXPECT_EQ(chip.violations[0].kind, Eeprom93Violation::COMMAND_WHILE_BUSY);
    EXPECT_EQ(chip.violations[1].kind, Eeprom93Violation::COMMAND_WHILE_BUSY);
}

// Clocking on after the last bit of a program command cancels it.
TEST_F(ProgramCycle, ClockAfterTheCommandCancelsIt) {
    host.send("0");
    host.deselect();
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    EXPECT_EQ(read_word(host, 6, 5), BASE + 5);
    ASSERT_EQ(chip.violation_count, 1u);
    EXPECT_EQ(chip.violations[0].kind, Eeprom93Violation::CLOCK_AFTER_COMMAND);
}

// A host may keep CS high and clock while it polls; once ready, a start bit begins the next command.
TEST_F(ProgramCycle, PollingWithTheClockRunningThenNextCommand) {
    host.deselect();
    host.select();
    int clocks = 0;
    while (!host.read_do()) {
        host.send("0");
        ++clocks;
    }
    EXPECT_GT(clocks, 100);
    host.send("1 10 000101");
    EXPECT_FALSE(host.read_do()) << "dummy zero";
    EXPECT_EQ(host.receive(16), 0x00FFu);
    host.deselect();
    EXPECT_EQ(chip.violation_count, 0u);
}

TEST(ProgramAll, EraseAllAndWriteAllAreSelfTimedToo) {
    Eeprom93 chip;
    init_counting(chip, 256, BASE);
    WireHost host(chip);
    host.frame(ewen_bits(8));
    for (const char* bits : {"1 00 10000000", "1 00 01000000 0100001001000010"}) {
        host.frame(bits);
        host.select();
        EXPECT_FALSE(host.read_do()) << bits;
        host.deselect();
        ASSERT_TRUE(wait_ready(host, 3 * EEPROM93_PROGRAM_NS));
        host.deselect();
    }
    EXPECT_EQ(read_word(host, 8, 0), 0x4242);
    EXPECT_EQ(read_word(host, 8, 255), 0x4242);
}

// The simulator saves and restores a chip with a plain copy, mid-frame included.
TEST(SavedState, CopyCarriesTheWholeState) {
    Eeprom93 chip;
    init_counting(chip, 64, BASE);
    WireHost host(chip);
    host.frame(ewen_bits(6));
    host.select();
    host.send("1 10 000011");
    const Eeprom93 saved = chip;
    EXPECT_EQ(host.receive(16), BASE + 3u);
    chip = saved;
    EXPECT_EQ(host.receive(16), BASE + 3u) << "restored to just after the address";
    host.deselect();
    host.frame("1 11 000011");
    EXPECT_TRUE(eeprom93_busy(chip, host.now())) << "the copy kept EWEN";
}

// What a host sees of each fault when it writes word 3 and reads it back.
struct FaultCase {
    const char* name;
    void (*set)(Eeprom93Faults&);
    bool ready_wait_succeeds;
    uint16_t read_back;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

void no_fault(Eeprom93Faults&) {}
void write_protect(Eeprom93Faults& f) { f.write_protected = true; }
void never_end(Eeprom93Faults& f) { f.program_never_ends = true; }
void slow(Eeprom93Faults& f) { f.program_ns = 15 * MS; }
void stuck(Eeprom93Faults& f) { f.stuck_mask[3] = 0x8001; }
void absent(Eeprom93Faults& f) { f.absent = true; }

constexpr uint16_t WRITTEN = 0x0F0F;

const FaultCase FAULT_CASES[] = {
    {"healthy", no_fault, true, WRITTEN},
    {"write_protected", write_protect, true, BASE + 3},
    {"never_ends", never_end, false, 0x0000},  // busy for ever: every read shows busy
    {"slow", slow, true, WRITTEN},
    {"stuck", stuck, true, WRITTEN | 0x8001},
    {"absent", absent, true, 0xFFFF},
};

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, VisibleThroughWriteAndReadBack) {
    const FaultCase& c = GetParam();
    Eeprom93Config config = eeprom93_default_config(64);
    c.set(config.faults);
    Eeprom93 chip;
    init_counting(chip, 64, BASE, &config);
    WireHost host(chip);
    EXPECT_EQ(write_word(host, 6, 3, WRITTEN, 20 * MS), c.ready_wait_succeeds);
    host.deselect();
    EXPECT_EQ(read_word(host, 6, 3), c.read_back);
}

INSTANTIATE_TEST_SUITE_P(Faults, Fault, ::testing::ValuesIn(FAULT_CASES), param_name<FaultCase>);

TEST(Fault, SlowPartStaysBusyLonger) {
    for (uint64_t program_ns : {EEPROM93_PROGRAM_NS, 15 * MS}) {
        Eeprom93Config config = eeprom93_default_config(64);
        config.faults.program_ns = program_ns;
        Eeprom93 chip;
        init_counting(chip, 64, BASE, &config);
        WireHost host(chip);
        host.frame(ewen_bits(6));
        host.select();
        host.send("1 11 000011");
        host.set_cs(false);
        const uint64_t start = host.now();
        ASSERT_TRUE(wait_ready(host, 20 * MS, 1000));
        const uint64_t busy = host.now() - start;
        EXPECT_GE(busy, program_ns);
        EXPECT_LT(busy, program_ns + 3000) << "ready within a poll or two of the cycle end";
    }
}

TEST(Fault, AbsentChipIsNotFoundAndNeverComplains) {
    Eeprom93Config config = eeprom93_default_config(256);
    config.faults.absent = true;
    Eeprom93 chip;
    init_counting(chip, 256, BASE, &config);
    WireHost host(chip, WireTiming{0, 10, 10, 0, 0});  // far too fast for any real part
    EXPECT_EQ(detect_size(host), 0);
    EXPECT_EQ(chip.violation_count, 0u);
}

}  // namespace

// The timing checker: every datasheet minimum the host can miss, per grade.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "param_name.h"
#include "sim/eeprom93/eeprom93.h"
#include "wire_host.h"

namespace {

using Kind = Eeprom93Violation::Kind;

constexpr uint16_t TOP_BIT_SET = 0x8000;  // word 0: its first data bit differs from the dummy zero

Eeprom93Config config_for(const char* grade) {
    Eeprom93Config config = eeprom93_default_config(64);
    config.grade = eeprom93_find_grade(grade);
    return config;
}

// A READ of word 0 followed by its 16 data bits, with the host's timing.
void read_with(Eeprom93& chip, const WireTiming& timing) {
    WireHost host(chip, timing);
    read_word(host, 6, 0);
    read_word(host, 6, 1);
}

void sk_high_short(Eeprom93& chip) { read_with(chip, {1000, 420, 1000, 1000, 1000}); }
void sk_low_short(Eeprom93& chip) { read_with(chip, {300, 1000, 0, 1000, 1000}); }
void di_setup_short(Eeprom93& chip) { read_with(chip, {100, 1000, 1000, 1000, 1000}); }
void cs_low_short(Eeprom93& chip) { read_with(chip, {1000, 1000, 1000, 1000, 100}); }

void di_hold_short(Eeprom93& chip) {
    WireHost host(chip);
    host.select();
    host.set_di(true);
    host.wait(1000);
    eeprom93_drive(chip, host.now(), true, true, true);
    host.wait(100);
    eeprom93_drive(chip, host.now(), true, true, false);
}

void cs_setup_short(Eeprom93& chip) {
    WireHost host(chip);
    host.set_di(true);
    host.wait(1000);
    host.set_cs(true);
    host.wait(100);
    host.pulse_sk();
}

// DO read 100 ns after the edge that puts the first data bit (1) on it.
void do_read_early(Eeprom93& chip) {
    WireHost host(chip);
    host.select();
    host.send("1 10 000000");
    eeprom93_drive(chip, host.now(), true, true, false);
    EXPECT_FALSE(eeprom93_do(chip, host.now() + 100)) << "the pin still shows the dummy zero";
    EXPECT_TRUE(eeprom93_do(chip, host.now() + 400)) << "valid after do_valid_ns";
}

// DO read 100 ns after CS rose during a program cycle: the float, not yet the busy level.
void status_read_early(Eeprom93& chip) {
    WireHost host(chip);
    host.frame(ewen_bits(6));
    host.frame("1 11 000001");
    host.set_cs(true);
    EXPECT_TRUE(eeprom93_do(chip, host.now() + 100));
    EXPECT_FALSE(eeprom93_do(chip, host.now() + 500));
}

struct TimingCase {
    const char* name;
    void (*run)(Eeprom93&);
    Kind kind;
    uint64_t measured_ns;
    uint32_t required_ns;  // the 2.5V grade's minimum
};

void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

const TimingCase TIMING_CASES[] = {
    {"sk_high", sk_high_short, Eeprom93Violation::SK_HIGH, 420, 450},
    {"sk_low", sk_low_short, Eeprom93Violation::SK_LOW, 300, 450},
    {"di_setup", di_setup_short, Eeprom93Violation::DI_SETUP, 100, 250},
    {"di_hold", di_hold_short, Eeprom93Violation::DI_HOLD, 100, 250},
    {"cs_setup", cs_setup_short, Eeprom93Violation::CS_SETUP, 100, 250},
    {"cs_low", cs_low_short, Eeprom93Violation::CS_LOW, 100, 250},
    {"do_early", do_read_early, Eeprom93Violation::DO_EARLY, 100, 400},
    {"status_early", status_read_early, Eeprom93Violation::DO_EARLY, 100, 500},
};

class TimingViolation : public ::testing::TestWithParam<TimingCase> {};

// Each slip is caught with its time and measurement, and nothing else is blamed.
TEST_P(TimingViolation, CaughtAlone) {
    const TimingCase& c = GetParam();
    Eeprom93 chip;
    uint16_t words[EEPROM_MAX_WORDS] = {TOP_BIT_SET};
    eeprom93_init(chip, config_for("2.5V"), words);
    c.run(chip);
    ASSERT_GT(chip.violation_count, 0u);
    const Eeprom93Violation& first = chip.violations[0];
    EXPECT_EQ(first.kind, c.kind) << eeprom93_violation_name(first.kind);
    EXPECT_EQ(first.measured_ns, c.measured_ns);
    EXPECT_EQ(first.required_ns, c.required_ns);
    EXPECT_GT(first.time_ns, 0u);
    const uint32_t kept = std::min<uint32_t>(chip.violation_count, EEPROM93_MAX_VIOLATIONS);
    for (uint32_t i = 0; i < kept; ++i) {
        EXPECT_EQ(chip.violations[i].kind, c.kind)
            << "violation " << i << ": " << eeprom93_violation_name(chip.violations[i].kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Slips, TimingViolation, ::testing::ValuesIn(TIMING_CASES), param_name<TimingCase>);

// A 420 ns SK high time is too short for the slow grade only.
TEST(Grades, SameHostPassesFasterGrades) {
    const struct {
        const char* grade;
        bool caught;
    } grades[] = {{"2.5V", true}, {"3.3V", false}, {"5V", false}};
    for (const auto& g : grades) {
        Eeprom93 chip;
        eeprom93_init(chip, config_for(g.grade), nullptr);
        sk_high_short(chip);
        EXPECT_EQ(chip.violation_count > 0, g.caught) << g.grade;
    }
}

TEST(Grades, LookupAndDefault) {
    EXPECT_EQ(eeprom93_find_grade("nonsense"), nullptr);
    EXPECT_EQ(eeprom93_find_grade(nullptr), nullptr);
    const Eeprom93Grade* slowest = eeprom93_find_grade(EEPROM93_DEFAULT_GRADE);
    ASSERT_NE(slowest, nullptr);
    for (int i = 0; i < EEPROM93_GRADE_COUNT; ++i) {
        const Eeprom93Grade* grade = eeprom93_find_grade(EEPROM93_GRADE_NAMES[i]);
        ASSERT_NE(grade, nullptr) << EEPROM93_GRADE_NAMES[i];
        EXPECT_GE(slowest->sk_high_ns, grade->sk_high_ns);
        EXPECT_GE(slowest->sk_low_ns, grade->sk_low_ns);
        EXPECT_GE(slowest->di_setup_ns, grade->di_setup_ns);
        EXPECT_GE(slowest->do_valid_ns, grade->do_valid_ns);
    }
    Eeprom93Config config = eeprom93_default_config(64);
    config.grade = nullptr;
    Eeprom93 chip;
    eeprom93_init(chip, config, nullptr);
    EXPECT_EQ(chip.config.grade, slowest);
}

// A host with every time far too short: every kind of slip shows, and the record keeps the first ones in order.
TEST(TimingViolation, FastHostIsCaughtEverywhere) {
    Eeprom93 chip;
    eeprom93_init(chip, config_for("2.5V"), nullptr);
    WireHost host(chip, WireTiming{20, 20, 20, 20, 20});
    for (int i = 0; i < 4; ++i) read_word(host, 6, i);
    const std::set<int> expected = {
        Eeprom93Violation::SK_HIGH,  Eeprom93Violation::SK_LOW, Eeprom93Violation::DI_SETUP, Eeprom93Violation::DI_HOLD,
        Eeprom93Violation::CS_SETUP, Eeprom93Violation::CS_LOW, Eeprom93Violation::DO_EARLY};
    for (int kind = 0; kind < Eeprom93Violation::KIND_COUNT; ++kind) {
        EXPECT_EQ(chip.violations_by_kind[kind] > 0, expected.count(kind) == 1)
            << eeprom93_violation_name(static_cast<Kind>(kind));
    }
    EXPECT_GT(chip.violation_count, static_cast<uint32_t>(EEPROM93_MAX_VIOLATIONS));
    for (int i = 1; i < EEPROM93_MAX_VIOLATIONS; ++i) {
        EXPECT_GE(chip.violations[i].time_ns, chip.violations[i - 1].time_ns);
    }
    eeprom93_clear_violations(chip);
    EXPECT_EQ(chip.violation_count, 0u);
}

// The pauses a driver of the control register leaves, in 838 ns timer clocks:
// 1 after DI, 2 with SK high, 2 with SK low, 50 with CS low.
constexpr uint32_t TIMER_CLOCK_NS = 838;
constexpr WireTiming DRIVER_TIMING = {TIMER_CLOCK_NS, 2 * TIMER_CLOCK_NS, 2 * TIMER_CLOCK_NS, TIMER_CLOCK_NS,
                                      50 * TIMER_CLOCK_NS};

TEST(TimingViolation, SlowEnoughHostIsClean) {
    for (const WireTiming& timing : {SLOW_TIMING, DRIVER_TIMING}) {
        for (int words : {64, 128, 256}) {
            Eeprom93 chip;
            eeprom93_init(chip, eeprom93_default_config(words), nullptr);
            WireHost host(chip, timing);
            const int address_bits = address_bits_for(words);
            EXPECT_EQ(detect_size(host), words == 64 ? 64 : 256);
            EXPECT_TRUE(write_word(host, address_bits, words - 1, 0x1234));
            EXPECT_EQ(read_word(host, address_bits, words - 1), 0x1234);
            EXPECT_EQ(chip.violation_count, 0u)
                << words << " words, first: " << eeprom93_violation_name(chip.violations[0].kind);
        }
    }
}

}  // namespace

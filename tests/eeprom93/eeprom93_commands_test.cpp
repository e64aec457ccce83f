// The exact bit strings of every command, for 6 and 8 address bits, and the
// READ output that follows them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "param_name.h"
#include "sim/eeprom93/eeprom93.h"
#include "wire_host.h"

namespace {

constexpr uint16_t BASE = 0x1000;  // word i holds BASE + i before a test changes it

struct ReadCase {
    int words;
    const char* bits;  // start bit, opcode and address exactly as sent
    int word;          // the word the part must answer with
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.words << " words, " << c.bits; }

// 93C56 takes 8 address bits but has 128 words: the top bit is ignored.
const ReadCase READ_CASES[] = {
    {64, "1 10 000000", 0},       {64, "1 10 101010", 0x2A},    {64, "1 10 111111", 0x3F},
    {128, "1 10 01010101", 0x55}, {128, "1 10 11010101", 0x55}, {256, "1 10 10101010", 0xAA},
    {256, "1 10 11111111", 0xFF}, {64, "000 1 10 000011", 3},   {256, "0 1 10 00000001", 1},
};

class ReadCommand : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCommand, DummyZeroThenWordMsbFirst) {
    const ReadCase& c = GetParam();
    Eeprom93 chip;
    init_counting(chip, c.words, BASE);
    WireHost host(chip);
    host.select();
    host.send(c.bits);
    EXPECT_FALSE(host.read_do()) << "dummy zero after the last address bit";
    EXPECT_EQ(host.receive(16), static_cast<uint32_t>(BASE + c.word));
    host.deselect();
    EXPECT_TRUE(host.read_do()) << "DO floats high once CS is low";
    EXPECT_EQ(chip.violation_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(BitStrings, ReadCommand, ::testing::ValuesIn(READ_CASES));

TEST(ReadCommand, DoFloatsHighUntilTheLastAddressBit) {
    for (int words : {64, 256}) {
        Eeprom93 chip;
        init_counting(chip, words, 0x0000);  // word 0 is all zeros: only the float shows a 1
        WireHost host(chip);
        host.select();
        EXPECT_TRUE(host.read_do());
        host.send("110");
        const int address_bits = address_bits_for(words);
        for (int bit = 0; bit < address_bits; ++bit) {
            EXPECT_TRUE(host.read_do()) << words << " words, before address bit " << bit;
            host.send("0");
        }
        EXPECT_FALSE(host.read_do()) << words << " words";
    }
}

struct SequentialCase {
    int words;
    int first;
    int count;  // words read in one frame
};

void PrintTo(const SequentialCase& c, std::ostream* out) {
    *out << c.words << " words, " << c.count << " from " << c.first;
}

const SequentialCase SEQUENTIAL_CASES[] = {{64, 5, 4}, {64, 62, 4}, {128, 126, 3}, {256, 254, 4}};

class SequentialRead : public ::testing::TestWithParam<SequentialCase> {};

// The clock keeps running: the part moves on to the next word without another dummy zero, wrapping at the end.
TEST_P(SequentialRead, RunsOnIntoTheNextWords) {
    const SequentialCase& c = GetParam();
    Eeprom93 chip;
    init_counting(chip, c.words, BASE);
    WireHost host(chip);
    host.select();
    host.send("110");
    host.send_value(static_cast<uint32_t>(c.first), address_bits_for(c.words));
    for (int i = 0; i < c.count; ++i) {
        const int word = (c.first + i) % c.words;
        EXPECT_EQ(host.receive(16), static_cast<uint32_t>(BASE + word)) << "word " << word;
    }
    host.deselect();
}

INSTANTIATE_TEST_SUITE_P(Wrap, SequentialRead, ::testing::ValuesIn(SEQUENTIAL_CASES));

struct ProgramCase {
    const char* name;
    int words;
    const char* bits;   // the whole command as sent, data included
    int first, last;    // the words it changes
    uint16_t expected;  // what they hold afterwards
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.bits; }

const ProgramCase PROGRAM_CASES[] = {
    {"write6", 64, "1 01 010101 1011111011101111", 0x15, 0x15, 0xBEEF},
    {"write8", 256, "1 01 10000001 0000000000000001", 0x81, 0x81, 0x0001},
    {"write8_128", 128, "1 01 10000001 0000000000000001", 0x01, 0x01, 0x0001},
    {"erase6", 64, "1 11 111111", 0x3F, 0x3F, 0xFFFF},
    {"erase8", 256, "1 11 00000000", 0x00, 0x00, 0xFFFF},
    {"eral6", 64, "1 00 100000", 0, 63, 0xFFFF},
    {"eral8", 256, "1 00 10000000", 0, 255, 0xFFFF},
    {"wral6", 64, "1 00 010000 0101101001011010", 0, 63, 0x5A5A},
    {"wral8", 128, "1 00 01000000 0000000000000000", 0, 127, 0x0000},
};

class ProgramCommand : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramCommand, ChangesExactlyItsWords) {
    const ProgramCase& c = GetParam();
    Eeprom93 chip;
    init_counting(chip, c.words, BASE);
    WireHost host(chip);
    const int address_bits = address_bits_for(c.words);
    host.frame(ewen_bits(address_bits));
    host.frame(c.bits);
    ASSERT_TRUE(wait_ready(host, 3 * EEPROM93_PROGRAM_NS));
    host.deselect();
    for (int word = 0; word < c.words; ++word) {
        const bool changed = word >= c.first && word <= c.last;
        EXPECT_EQ(read_word(host, address_bits, word), changed ? c.expected : BASE + word) << "word " << word;
    }
    EXPECT_EQ(chip.violation_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(BitStrings, ProgramCommand, ::testing::ValuesIn(PROGRAM_CASES), param_name<ProgramCase>);

TEST(ProgramCommand, WriteErasesByItself) {
    Eeprom93 chip;
    const uint16_t zeros[EEPROM_MAX_WORDS] = {};
    eeprom93_init(chip, eeprom93_default_config(64), zeros);
    WireHost host(chip);
    host.frame(ewen_bits(6));
    host.frame("1 01 000111 1010010110100101");
    ASSERT_TRUE(wait_ready(host, 3 * EEPROM93_PROGRAM_NS));
    host.deselect();
    EXPECT_EQ(read_word(host, 6, 7), 0xA5A5);
}

struct EnableCase {
    int words;
    const char* ewen;
    const char* ewds;
};

void PrintTo(const EnableCase& c, std::ostream* out) { *out << c.words << " words"; }

const EnableCase ENABLE_CASES[] = {{64, "100110000", "100001111"}, {256, "10011000000", "10000111100"}};

class EnableLatch : public ::testing::TestWithParam<EnableCase> {};

// Power-up disabled; EWEN holds across any number of frames until EWDS.
TEST_P(EnableLatch, SurvivesFramesUntilDisabled) {
    const EnableCase& c = GetParam();
    const int address_bits = address_bits_for(c.words);
    Eeprom93 chip;
    init_counting(chip, c.words, BASE);
    WireHost host(chip);
    host.select();
    host.send("101");
    host.send_value(1, address_bits);
    host.send_value(0x1111, 16);
    host.deselect();
    EXPECT_FALSE(eeprom93_busy(chip, host.now())) << "power-up state must be write-disabled";
    EXPECT_EQ(read_word(host, address_bits, 1), BASE + 1);

    host.frame(c.ewen);
    for (int i = 0; i < 5; ++i) read_word(host, address_bits, i);
    host.frame("1 01");  // an aborted command in between leaves the latch alone
    host.select();
    host.send("101");
    host.send_value(2, address_bits);
    host.send_value(0x2222, 16);
    host.deselect();
    ASSERT_TRUE(wait_ready(host, 3 * EEPROM93_PROGRAM_NS));
    host.deselect();
    EXPECT_EQ(read_word(host, address_bits, 2), 0x2222);

    host.frame(c.ewds);
    host.select();
    host.send("111");
    host.send_value(2, address_bits);
    host.deselect();
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    EXPECT_EQ(read_word(host, address_bits, 2), 0x2222);
}

INSTANTIATE_TEST_SUITE_P(BitStrings, EnableLatch, ::testing::ValuesIn(ENABLE_CASES));

// The enable string of the other address width is not an enable.
TEST(EnableLatch, WrongWidthDoesNotEnable) {
    Eeprom93 chip;
    init_counting(chip, 256, BASE);
    WireHost host(chip);
    host.frame("100110000");  // the 6-bit EWEN: only 6 of 8 address bits arrive
    host.frame("1 01 00000011 0000000000000000");
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    EXPECT_EQ(read_word(host, 8, 3), BASE + 3);
}

// A frame that ends before its last bit does nothing.
TEST(ProgramCommand, CutShortByCsDoesNothing) {
    Eeprom93 chip;
    init_counting(chip, 64, BASE);
    WireHost host(chip);
    host.frame(ewen_bits(6));
    host.frame("1 01 000100 101010101010101");  // 15 of 16 data bits
    host.frame("1 11 00010");                   // 5 of 6 address bits
    EXPECT_FALSE(eeprom93_busy(chip, host.now()));
    EXPECT_EQ(read_word(host, 6, 4), BASE + 4);
    EXPECT_EQ(read_word(host, 6, 2), BASE + 2);
}

TEST(DetectSize, DummyZeroGivesTheAddressWidth) {
    const int sizes[][2] = {{64, 64}, {128, 256}, {256, 256}};
    for (const auto& size : sizes) {
        Eeprom93 chip;
        init_counting(chip, size[0], BASE);
        WireHost host(chip);
        EXPECT_EQ(detect_size(host), size[1]) << size[0] << " words";
    }
}

}  // namespace

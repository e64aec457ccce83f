// Sizing a part that takes 8 address bits: its halves compared at
// discovery without a write, and the probe that settles equal halves before
// the first write, undone on both kinds of part.
#include "eeprom/part_size.h"

#include <gtest/gtest.h>

#include "eeprom/microwire.h"
#include "machine_json.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

constexpr uint32_t IO_BASE = 0xE000;
constexpr uint32_t CONTROL = IO_BASE + 0x0E;

using Words = std::vector<uint16_t>;

const Words BLANK_256(256, 0xFFFF);

struct SizeCase {
    const char* name;
    Words words;  // the part, whose size is their number
    nlohmann::json faults;
    int16_t read_size;  // as discovery leaves it
    bool unsettled;
    int16_t written_size;  // after the probe
    bool probe_undone;     // the probe's word holds its old value again
    bool still_unsettled;  // the probe could not tell: nothing may be written on a guess
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

Words with(Words words, size_t offset, uint16_t value) {
    words[offset] = value;
    return words;
}

const SizeCase SIZE_CASES[] = {
    {"part_of_64_words", valid_image(64), nullptr, 64, false, 64, true, false},
    {"part_of_128_words", valid_image(128), nullptr, 128, true, 128, true, false},
    {"part_of_256_words", valid_image(256), nullptr, 256, false, 256, true, false},
    // Only the very last words differ: still two halves of their own.
    {"part_of_256_words_differing_in_the_last_word", with(BLANK_256, 255, 0x1234), nullptr, 256, false, 256, true,
     false},
    {"blank_part_of_256_words", BLANK_256, nullptr, 128, true, 256, true, false},
    {"blank_part_of_128_words", Words(128, 0xFFFF), nullptr, 128, true, 128, true, false},
    // A write that shows in neither word failed: the part's size is not
    // known, and the probe says so. A 256-word part taken for 128 words
    // would be programmed in the wrong layout, its checksum word never
    // written.
    {"write_protected_blank_part_of_256_words", BLANK_256, {{"write_protected", true}}, 128, true, 128, false, true},
    {"blank_part_of_256_words_whose_last_word_will_not_program",
     BLANK_256,
     {{"stuck_bits", {{"0xFF", "0xFFFF"}}}},
     128,
     true,
     128,
     false,
     true},
    // One that never ends a write shows busy to every read after it: the
    // probe cannot tell, keeps 128 words and says that its write failed.
    {"blank_part_of_256_words_that_never_ends_a_write",
     BLANK_256,
     {{"program_never_ends", true}},
     128,
     true,
     128,
     false,
     false},
    // The probe's word took the probe value but will not take its old one
    // (0xBD2C, bit 0 clear) back: the probe says so.
    {"part_of_128_words_with_a_bit_that_will_not_clear",
     valid_image(128),
     {{"stuck_bits", {{"0x7F", "0x0001"}}}},
     128,
     true,
     128,
     false,
     false},
};

class PartSizeTest : public SimFixture, public ::testing::WithParamInterface<SizeCase> {
   protected:
    void SetUp() override {
        nlohmann::json adapter = adapter_function(0, 3, 0, GetParam().words, IO_BASE, 0x0007);
        if (!GetParam().faults.is_null()) adapter["eeprom"]["faults"] = GetParam().faults;
        nlohmann::json description = machine_json();
        description["functions"].push_back(adapter);
        load(description);
    }
    Words chip_words() const {
        const Eeprom93& chip = machine.adapters[0].eeprom;
        return Words(chip.words, chip.words + chip.config.words);
    }
};

TEST_P(PartSizeTest, ReadsWithoutWritingThenSettlesByAnUndoneWrite) {
    const SizeCase& c = GetParam();
    EepromTarget eeprom{CONTROL, 0, PROFILE_IO_BYTE, false};
    eeprom_size_part(eeprom);
    EXPECT_EQ(eeprom.size, c.read_size);
    EXPECT_EQ(eeprom.size_unsettled, c.unsettled);
    EXPECT_EQ(chip_words(), c.words) << "sizing for reading writes nothing";

    EXPECT_EQ(eeprom_settle_size(eeprom), c.probe_undone);
    EXPECT_EQ(eeprom.size, c.written_size);
    EXPECT_EQ(eeprom.size_unsettled, c.still_unsettled);
    if (c.probe_undone || c.still_unsettled) {
        EXPECT_EQ(chip_words(), c.words);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PartSizeTest, ::testing::ValuesIn(SIZE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace

// MAC address texts to bytes and EEPROM words.
#include "formats/mac_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct MacCase {
    const char* text;
    std::array<uint8_t, MAC_BYTES> bytes;
    std::array<uint16_t, MAC_WORDS> words;
};

// The first byte of each pair is the low half of its word: 02 AB gives 0xAB02. Of the sixteen
// digits in the last text only the first twelve count.
const MacCase MAC_CASES[] = {
    {"02AB3C4D5E6F", {0x02, 0xAB, 0x3C, 0x4D, 0x5E, 0x6F}, {0xAB02, 0x4D3C, 0x6F5E}},
    {"02ab3c4d5e6f", {0x02, 0xAB, 0x3C, 0x4D, 0x5E, 0x6F}, {0xAB02, 0x4D3C, 0x6F5E}},
    {"000000000000", {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
    {"FFFFFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFFFF, 0xFFFF, 0xFFFF}},
    {"0123456789ABCDEF", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}, {0x2301, 0x6745, 0xAB89}},
};

void PrintTo(const MacCase& c, std::ostream* os) { *os << c.text; }

class MacTextTest : public ::testing::TestWithParam<MacCase> {};

// The words are made from the converted bytes, not from the expected ones, so a wrong conversion
// shows up in both checks.
TEST_P(MacTextTest, TwoDigitsABytePairsOfBytesLowFirstInAWord) {
    std::array<uint8_t, MAC_BYTES> bytes{};
    mac_text_to_bytes(GetParam().text, bytes.data());
    EXPECT_EQ(bytes, GetParam().bytes);
    for (int k = 0; k < MAC_WORDS; ++k) EXPECT_EQ(mac_word(bytes.data(), k), GetParam().words[k]) << "word " << k;
}

// The text itself is the test's name, so each must be unique and purely alphanumeric; the first
// two differ only in case.
INSTANTIATE_TEST_SUITE_P(Texts, MacTextTest, ::testing::ValuesIn(MAC_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.text); });

}  // namespace

// The image-file parser: which words a file's text gives.
#include "formats/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_source.h"

namespace ops_test {
namespace {

struct ImageCase {
    const char* name;
    std::string bytes;
    // Without the zeros that fill the rest of the parser's words; the test adds those itself.
    std::vector<uint16_t> words;  // the numbers the file gives, in order
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

// Every number is followed by a space, because a number counts only once a separator has closed
// it.
std::string numbers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "1 ";
    return text;
}

// Any character that is not a hex digit separates, so the x in 0x1234 closes a first number 0. A
// comment does not separate: "12; note" and "34" on the next line join to 0x1234. It swallows at
// most 79 characters after the semicolon, so of 80 letters A the last is data. Values keep their
// low 16 bits, 12345 giving 0x2345, but from 80000000 upwards the word is FFFF. Leading zeros do
// not count towards that limit.
const ImageCase IMAGE_CASES[] = {
    {"empty", "", {}},
    {"only_comments", "; factory image\r\n; rev 2\r\n", {}},
    {"example_file", "; EEPROM image\r\n0000 0000 0000 0203 FFFF\r\n", {0, 0, 0, 0x0203, 0xFFFF}},
    {"any_separators",
     "1,2\t3x4G5\xFF"
     "6\x80",
     {1, 2, 3, 4, 5, 6}},
    {"runs_of_separators", "  1 ,, 2\r\n\r\n", {1, 2}},
    {"lower_case_digits", "abcd ", {0xABCD}},
    {"prefix_makes_two_words", "0x1234 ", {0, 0x1234}},
    {"last_number_without_separator_is_lost", "1 2", {1}},
    {"comment_does_not_end_a_number", "12; note\r\n34 ", {0x1234}},
    {"comment_swallows_79_characters", ";" + repeated('A', 79) + "\n12 ", {0x12}},
    {"the_80th_comment_character_is_data", ";" + repeated('A', 80) + " ", {0xA}},
    {"line_feed_as_79th_character_ends_the_comment", ";" + repeated('x', 78) + "\nAB ", {0xAB}},
    {"semicolon_inside_a_comment", "; a ; b\n7 ", {7}},
    {"comment_at_the_end_of_the_file", "5 ;", {5}},
    {"ctrl_z_ends_the_file", "1 2 \x1A 3 ", {1, 2}},
    {"value_above_16_bits_keeps_its_low_bits", "12345 ", {0x2345}},
    {"largest_unsaturated_value", "7FFF0000 ", {0x0000}},
    {"saturated_value", "80001234 ", {0xFFFF}},
    {"eleven_digits", "00000001234 ", {0x1234}},
    {"leading_zeros_beyond_eleven_digits", "0000000000000000000000001234 ", {0x1234}},
    {"twelve_significant_digits", "123456789ABC ", {0xFFFF}},
    {"very_long_number", repeated('F', 1000) + " 1 ", {0xFFFF, 1}},
    {"all_256_words", numbers(256), std::vector<uint16_t>(256, 1)},
    {"257th_number_left_open_at_the_end", numbers(256) + "1", std::vector<uint16_t>(256, 1)},
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImageParseTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageParseTest, GivesTheNumbersInOrderAndZeroBeyond) {
    const ImageCase& c = GetParam();
    // Static, so the cases run in one process share it. Words left by an earlier case would show
    // up in the comparison below unless the parse clears them.
    static ImageParser parser;
    ASSERT_EQ(image_parse_bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), parser), IMAGE_OK);
    EXPECT_EQ(parser.count, c.words.size());
    std::vector<uint16_t> expected = c.words;
    // Padding with zeros makes the comparison cover the words behind the last number too.
    expected.resize(EEPROM_MAX_WORDS, 0);
    EXPECT_EQ(std::vector<uint16_t>(parser.words, parser.words + EEPROM_MAX_WORDS), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageParseTest, ::testing::ValuesIn(IMAGE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ImageRefusalTest, MoreNumbersThanAnyEepromHasWordsIsRefused) {
    static ImageParser parser;
    // The 257th number is closed by its space and so counts. In the table above, 256 numbers and
    // an open "1" are still accepted.
    const std::string bytes = numbers(257);
    EXPECT_EQ(image_parse_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), parser),
              IMAGE_TOO_MANY_WORDS);
    // The refused number is not counted, so the count never passes the size of the word array.
    EXPECT_EQ(parser.count, EEPROM_MAX_WORDS);
}

TEST(ImageRefusalTest, AReadErrorIsNotAnEndOfFile) {
    // Three reads of two bytes give the whole text, and the fourth fails. All three numbers are
    // closed by then, yet the result must be the error.
    ChunkedBytes source{"1 2 3 ", 2, true};
    TextReader reader;
    reader_over(reader, source);
    static ImageParser parser;
    EXPECT_EQ(image_parse(reader, parser), IMAGE_READ_ERROR);
}

}  // namespace
}  // namespace ops_test

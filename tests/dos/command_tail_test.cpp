// The DOS start-up's argument list, built on the host from command tails as
// DOS lays them out in the program segment prefix: a length byte, the
// characters, a carriage return.
#include "command_tail.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> tail_bytes(const std::string& text, int length_byte) {
    std::vector<uint8_t> bytes(1 + COMMAND_TAIL_CAPACITY + 1, 0);
    bytes[0] = static_cast<uint8_t>(length_byte);
    for (size_t i = 0; i < text.size() && i + 1 < bytes.size(); ++i) bytes[1 + i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

std::vector<std::string> split(const std::vector<uint8_t>& bytes, ArgumentList& list) {
    command_tail_split(bytes.data(), list);
    std::vector<std::string> words;
    for (int i = 0; i < list.count; ++i) words.emplace_back(list.vector[i]);
    return words;
}

struct TailCase {
    const char* name;
    std::string text;  // what follows the length byte, carriage return included
    int length_byte;
    std::vector<std::string> words;  // after the program name
};

const TailCase TAIL_CASES[] = {
    {"empty", "\r", 0, {}},
    {"blanks only", "   \t \r", 5, {}},
    {"one switch after DOS's leading blank", " -ALL\r", 5, {"-ALL"}},
    {"blanks and tabs between words", " image.txt \t -MAC=001122334455\t\r", 31, {"image.txt", "-MAC=001122334455"}},
    {"carriage return before the length's end", " -?\r -DUMP\r", 10, {"-?"}},
    {"length byte before the carriage return", " -NIC=1 -RW 3\r", 7, {"-NIC=1"}},
    {"letter case kept", " alpha Beta\r", 11, {"alpha", "Beta"}},
};

class CommandTailCase : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailCase, SplitsIntoWordsAfterTheProgramName) {
    const TailCase& c = GetParam();
    ArgumentList list;
    std::vector<std::string> expected{DOS_PROGRAM_NAME};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(split(tail_bytes(c.text, c.length_byte), list), expected);
    EXPECT_EQ(list.vector[list.count], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTailCase, ::testing::ValuesIn(TAIL_CASES),
                         [](const ::testing::TestParamInfo<TailCase>& case_info) {
                             std::string name;
                             for (const char c : std::string(case_info.param.name)) name += std::isalnum(c) ? c : '_';
                             return name;
                         });

// 127 characters of one-letter words: the most words a tail can hold, and
// the last character right at the end of the copy.
TEST(CommandTail, FullTailOfSingleLetterWordsFits) {
    std::string text;
    for (int i = 0; i < COMMAND_TAIL_CAPACITY; ++i) text += i % 2 == 0 ? 'a' : ' ';
    ArgumentList list;
    const std::vector<std::string> words = split(tail_bytes(text + "\r", COMMAND_TAIL_CAPACITY), list);
    ASSERT_EQ(list.count, 1 + MAX_TAIL_WORDS);
    EXPECT_EQ(words.back(), "a");
    EXPECT_EQ(list.vector[list.count], nullptr);
}

// A length byte beyond what the prefix holds is cut to 127 characters.
TEST(CommandTail, OverlongLengthByteIsCut) {
    const std::string text(COMMAND_TAIL_CAPACITY + 1, 'x');
    ArgumentList list;
    const std::vector<std::string> words = split(tail_bytes(text, 0xFF), list);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], std::string(COMMAND_TAIL_CAPACITY, 'x'));
}

// The parser upper-cases arguments in place: that must not reach the prefix.
TEST(CommandTail, WordsAreACopy) {
    const std::vector<uint8_t> bytes = tail_bytes(" -all\r", 5);
    ArgumentList list;
    command_tail_split(bytes.data(), list);
    list.vector[1][1] = 'A';
    EXPECT_EQ(bytes[3], 'a');
    EXPECT_STREQ(list.vector[1], "-All");
}

}  // namespace

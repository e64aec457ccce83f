// The DOS start-up's argument list, built on the host from command tails as
// DOS lays them out in the program segment prefix: a length byte, the
// characters, a carriage return; and, for a line longer than the tail holds,
// from the whole line a shell leaves in CMDLINE.
#include "command_tail.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> tail_bytes(const std::string& text, int length_byte) {
    std::vector<uint8_t> bytes(1 + COMMAND_TAIL_CAPACITY + 1, 0);
    bytes[0] = static_cast<uint8_t>(length_byte);
    for (size_t i = 0; i < text.size() && i + 1 < bytes.size(); ++i) bytes[1 + i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

std::vector<std::string> split(const std::vector<uint8_t>& bytes, ArgumentList& list,
                               const char* whole_line = nullptr) {
    command_line_split(bytes.data(), whole_line, list);
    std::vector<std::string> words;
    for (int i = 0; i < list.count; ++i) words.emplace_back(list.vector[i]);
    return words;
}

std::vector<std::string> program_and(const std::vector<std::string>& words) {
    std::vector<std::string> expected{DOS_PROGRAM_NAME};
    expected.insert(expected.end(), words.begin(), words.end());
    return expected;
}

std::string test_name(const char* name) {
    std::string text;
    for (const char c : std::string(name)) text += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return text;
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
    EXPECT_EQ(split(tail_bytes(c.text, c.length_byte), list), program_and(c.words));
    EXPECT_FALSE(list.cut);
    EXPECT_EQ(list.vector[list.count], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTailCase, ::testing::ValuesIn(TAIL_CASES),
                         [](const ::testing::TestParamInfo<TailCase>& case_info) {
                             return test_name(case_info.param.name);
                         });

// 125 characters of one-letter words: the most a tail holds without being
// full, and the last character right at its end.
TEST(CommandTail, LongestTailThatIsNotFullIsTaken) {
    std::string text;
    for (int i = 0; i < COMMAND_TAIL_FULL - 1; ++i) text += i % 2 == 0 ? 'a' : ' ';
    const std::vector<uint8_t> bytes = tail_bytes(text + "\r", COMMAND_TAIL_FULL - 1);
    EXPECT_FALSE(command_tail_is_full(bytes.data()));
    ArgumentList list;
    const std::vector<std::string> words = split(bytes, list);
    EXPECT_FALSE(list.cut);
    ASSERT_EQ(list.count, 1 + COMMAND_TAIL_FULL / 2);
    EXPECT_EQ(words.back(), "a");
    EXPECT_EQ(list.vector[list.count], nullptr);
}

// A NUL inside the tail would end the splitter's text there, cutting the
// word it stands in: "0x4820" would be taken as "0x4". Refused as cut.
TEST(CommandTail, ANulInTheTailIsRefusedAsCut) {
    const std::vector<uint8_t> bytes = tail_bytes(std::string(" -WW 0x0A 0x4\0"
                                                              "820\r",
                                                              15),
                                                  14);
    ArgumentList list;
    EXPECT_EQ(split(bytes, list), program_and({}));
    EXPECT_TRUE(list.cut);
}

// The parser upper-cases arguments in place: that must not reach the prefix,
// nor the environment.
TEST(CommandTail, WordsAreACopy) {
    const std::vector<uint8_t> bytes = tail_bytes(" -all\r", 5);
    ArgumentList list;
    command_line_split(bytes.data(), nullptr, list);
    list.vector[1][1] = 'A';
    EXPECT_EQ(bytes[3], 'a');
    EXPECT_STREQ(list.vector[1], "-All");
}

// ---- lines longer than the tail -------------------------------------------

// A technician's line of 129 characters after the program name: its first
// 126 end inside the last operand, so that the cut tail asks for 0x0004.
const std::string LONG_REST =
    " -NIC=1 -ALL -BOOTDISABLE -WOLDISABLE -SETUPENABLE -TITLEENABLE -PROTOCOLENABLE -ORDERENABLE -LWSENABLE "
    "-NOCHKSUM -WW 0x0A 0x4820";
const std::vector<std::string> LONG_WORDS = {
    "-NIC=1",       "-ALL",       "-BOOTDISABLE", "-WOLDISABLE", "-SETUPENABLE", "-TITLEENABLE", "-PROTOCOLENABLE",
    "-ORDERENABLE", "-LWSENABLE", "-NOCHKSUM",    "-WW",         "0x0A",         "0x4820"};
const std::string CUT_REST = LONG_REST.substr(0, COMMAND_TAIL_FULL);

TEST(CommandTail, TheLongLineIsCutInsideAnOperand) {
    ASSERT_GT(LONG_REST.size(), static_cast<size_t>(COMMAND_TAIL_FULL));
    EXPECT_EQ(CUT_REST.substr(CUT_REST.size() - 4), " 0x4");
}

// How shells lay out the tail of a long line: the first 126 characters with
// a length byte of 127 and a carriage return after them; with a length byte
// of 126; or with the line's true length and 127 characters, no carriage
// return.
enum class TailStyle { LENGTH_127, LENGTH_126, TRUE_LENGTH };

std::vector<uint8_t> long_tail(const std::string& rest, TailStyle style) {
    switch (style) {
        case TailStyle::LENGTH_127: return tail_bytes(rest.substr(0, COMMAND_TAIL_FULL) + "\r", COMMAND_TAIL_CAPACITY);
        case TailStyle::LENGTH_126: return tail_bytes(rest.substr(0, COMMAND_TAIL_FULL) + "\r", COMMAND_TAIL_FULL);
        case TailStyle::TRUE_LENGTH: break;
    }
    return tail_bytes(rest.substr(0, COMMAND_TAIL_CAPACITY), static_cast<int>(rest.size()));
}

struct LongLineCase {
    const char* name;
    std::string rest;  // the line after the program name, as typed
    TailStyle style;
    std::optional<std::string> cmdline;             // CMDLINE's value, if any
    std::optional<std::vector<std::string>> words;  // nothing: refused as cut
};

const LongLineCase LONG_LINE_CASES[] = {
    {"length 127 and CMDLINE", LONG_REST, TailStyle::LENGTH_127, "KESTON" + LONG_REST, LONG_WORDS},
    {"length 126 and CMDLINE", LONG_REST, TailStyle::LENGTH_126, "KESTON" + LONG_REST, LONG_WORDS},
    {"true length and CMDLINE", LONG_REST, TailStyle::TRUE_LENGTH, "KESTON" + LONG_REST, LONG_WORDS},
    {"CMDLINE with the program's path", LONG_REST, TailStyle::LENGTH_127, "A:\\TOOLS\\keston.com" + LONG_REST,
     LONG_WORDS},
    {"CMDLINE with blanks before the program", LONG_REST, TailStyle::LENGTH_127, "  KESTON" + LONG_REST, LONG_WORDS},
    {"tail without its leading blank", LONG_REST.substr(1), TailStyle::LENGTH_127, "KESTON" + LONG_REST, LONG_WORDS},
    {"switch right after the program name", "/ALL" + LONG_REST, TailStyle::LENGTH_127, "KESTON/ALL" + LONG_REST,
     [] {
         std::vector<std::string> words{"/ALL"};
         words.insert(words.end(), LONG_WORDS.begin(), LONG_WORDS.end());
         return words;
     }()},
    {"no CMDLINE", LONG_REST, TailStyle::LENGTH_127, std::nullopt, std::nullopt},
    {"a shell that cuts without a word", LONG_REST, TailStyle::LENGTH_126, std::nullopt, std::nullopt},
    {"CMDLINE of an earlier command", LONG_REST, TailStyle::LENGTH_127, "KESTON -NIC=1 -RW 3", std::nullopt},
    {"CMDLINE that differs inside the tail", LONG_REST, TailStyle::LENGTH_127,
     "KESTON" + LONG_REST.substr(0, 40) + "X" + LONG_REST.substr(41), std::nullopt},
    {"CMDLINE with the tail in a later word", LONG_REST, TailStyle::LENGTH_127, "KESTON -DUMP" + LONG_REST,
     std::nullopt},
    {"CMDLINE of the tail alone", LONG_REST, TailStyle::LENGTH_127, LONG_REST.substr(0, COMMAND_TAIL_FULL),
     std::nullopt},
    {"empty CMDLINE", LONG_REST, TailStyle::LENGTH_127, "", std::nullopt},
    {"line longer than the program takes", LONG_REST + std::string(COMMAND_LINE_CAPACITY, 'x'), TailStyle::LENGTH_127,
     "KESTON" + LONG_REST + std::string(COMMAND_LINE_CAPACITY, 'x'), std::nullopt},
    // A line of exactly 126 characters cannot be told from a cut one.
    {"exactly 126 characters, no CMDLINE", CUT_REST, TailStyle::LENGTH_126, std::nullopt, std::nullopt},
};

class LongLineCaseTest : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineCaseTest, TakesTheWholeLineOrNothing) {
    const LongLineCase& c = GetParam();
    const std::vector<uint8_t> bytes = long_tail(c.rest, c.style);
    EXPECT_TRUE(command_tail_is_full(bytes.data()));
    ArgumentList list;
    const std::vector<std::string> words = split(bytes, list, c.cmdline ? c.cmdline->c_str() : nullptr);
    if (c.words) {
        EXPECT_FALSE(list.cut);
        EXPECT_EQ(words, program_and(*c.words));
    } else {
        EXPECT_TRUE(list.cut);
        EXPECT_EQ(words, program_and({}));
    }
    EXPECT_EQ(list.vector[list.count], nullptr);
}

INSTANTIATE_TEST_SUITE_P(LongLines, LongLineCaseTest, ::testing::ValuesIn(LONG_LINE_CASES),
                         [](const ::testing::TestParamInfo<LongLineCase>& case_info) {
                             return test_name(case_info.param.name);
                         });

// The longest line the program takes, every character of it a word.
TEST(CommandTail, LongestWholeLineFits) {
    std::string rest;
    while (rest.size() + 2 <= static_cast<size_t>(COMMAND_LINE_CAPACITY)) rest += " a";
    const std::string whole = "K" + rest;
    ASSERT_LE(rest.size(), static_cast<size_t>(COMMAND_LINE_CAPACITY));
    ArgumentList list;
    const std::vector<std::string> words = split(long_tail(rest, TailStyle::LENGTH_127), list, whole.c_str());
    EXPECT_FALSE(list.cut);
    EXPECT_EQ(list.count, 1 + static_cast<int>(rest.size() / 2));
    EXPECT_EQ(list.vector[list.count], nullptr);
}

}  // namespace

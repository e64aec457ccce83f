// -RW, -WW, -CB and -SB through keston-sim: the lines printed, the exit code
// and every EEPROM word afterwards.
#include <functional>

#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::fix_checksum;
using testing_support::valid_image;
using testing_support::word_sum;

using Cards = std::vector<Words>;

struct WordCase {
    const char* name;
    Cards cards;
    std::vector<std::string> args;
    std::string tail;
    int exit_code;
    std::function<void(Cards&)> change;  // what the run does to the cards' words
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

Words with(Words words, size_t offset, uint16_t value) {
    words[offset] = value;
    return words;
}

// A card whose word 0x31 holds 0x0003, as in the clear-bits example.
Words options_card() {
    Words words = with(valid_image(64), 0x31, 0x0003);
    fix_checksum(words);
    return words;
}

std::function<void(Cards&)> set_word(size_t slot, size_t offset, uint16_t value, bool checksum = true) {
    return [=](Cards& cards) {
        cards[slot][offset] = value;
        if (checksum) fix_checksum(cards[slot]);
    };
}

void nothing(Cards&) {}

const std::string CHECKSUM_1 = " 1  Updating checksum...Done.\n";

const WordCase WORD_CASES[] = {
    {"read_offset_given_in_decimal", {valid_image(64)}, {"-NIC=1", "-RW", "10"}, " 1  Word 0xA = 0x4020\n", 0, nothing},
    {"read_offset_0", {valid_image(64)}, {"-NIC=1", "-RW", "0"}, " 1  Word 0x0 = 0x4802\n", 0, nothing},
    {"write_updates_the_checksum",
     {valid_image(64)},
     {"-NIC=1", "-WW", "5", "0x1234"},
     CHECKSUM_1 + " 1  Word 0x5 = 0x1234\n",
     0,
     set_word(0, 5, 0x1234)},
    {"write_without_checksum",
     {valid_image(64)},
     {"-NIC=1", "-NOCHKSUM", "-WW", "5", "0x1234"},
     " 1  Word 0x5 = 0x1234\n",
     0,
     set_word(0, 5, 0x1234, false)},
    {"write_on_a_256_word_card",
     {valid_image(256)},
     {"-NIC=1", "-WW", "0xFE", "0xBEEF"},
     CHECKSUM_1 + " 1  Word 0xFE = 0xBEEF\n",
     0,
     set_word(0, 0xFE, 0xBEEF)},
    {"write_to_the_checksum_word_is_overwritten_by_the_checksum",
     {valid_image(64)},
     {"-NIC=1", "-WW", "63", "0x1111"},
     CHECKSUM_1 + " 1  Word 0x3F = 0x" + testing_support::hex(valid_image(64)[63]).substr(2) + "\n",
     0,
     nothing},
    {"write_to_the_checksum_word_without_checksum",
     {valid_image(64)},
     {"-NIC=1", "-WW", "63", "0x1111", "-NOCHKSUM"},
     " 1  Word 0x3F = 0x1111\n",
     0,
     set_word(0, 63, 0x1111, false)},
    {"clear_bits_example_on_adapter_2",
     {valid_image(64, 1), options_card()},
     {"-NIC=2", "-CB", "0x31", "0x0001"},
     " 2  Updating checksum...Done.\n 2  Word 0x31 = 0x0002\n",
     0,
     set_word(1, 0x31, 0x0002)},
    {"set_bits_without_checksum",
     {options_card()},
     {"-NIC=1", "-SB", "0x31", "0x0010", "-NOCHKSUM"},
     " 1  Word 0x31 = 0x0013\n",
     0,
     set_word(0, 0x31, 0x0013, false)},
    {"set_bits_that_are_set_already",
     {valid_image(64)},
     {"-NIC=1", "-SB", "0x0A", "0x0020"},
     CHECKSUM_1 + " 1  Word 0xA = 0x4020\n",
     0,
     nothing},
    {"read_runs_before_set",
     {options_card()},
     {"-NIC=1", "-SB", "0x31", "4", "-RW", "0x31"},
     " 1  Word 0x31 = 0x0003\n" + CHECKSUM_1 + " 1  Word 0x31 = 0x0007\n",
     0,
     set_word(0, 0x31, 0x0007)},
    {"read_write_and_clear_in_one_pass",
     {options_card()},
     {"-NIC=1", "-RW", "3", "-WW", "4", "0x00FF", "-CB", "0x31", "3"},
     CHECKSUM_1 + " 1  Word 0x4 = 0x00FF\n" + CHECKSUM_1 + " 1  Word 0x31 = 0x0000\n",
     0,
     [](Cards& cards) {
         cards[0][4] = 0x00FF;
         cards[0][0x31] = 0;
         fix_checksum(cards[0]);
     }},
    {"each_adapter_its_own_lines",
     {valid_image(64, 1), valid_image(256, 2)},
     {"-ALL", "-RW", "2"},
     " 1  Word 0x2 = 0x0100\n 2  Word 0x2 = 0x0200\n",
     0,
     nothing},
};

class WordOpsTest : public OpsMachine, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordOpsTest, PrintsItsLinesAndChangesOnlyItsWords) {
    const WordCase& c = GetParam();
    for (const Words& card : c.cards) add_adapter(card);
    run(c.args);
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), c.exit_code);
    Cards expected = c.cards;
    c.change(expected);
    for (size_t slot = 0; slot < c.cards.size(); ++slot) {
        EXPECT_EQ(words(static_cast<int>(slot)), expected[slot]) << "adapter " << slot + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, WordOpsTest, ::testing::ValuesIn(WORD_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpsMachine, ChecksumUpdateMakesTheWordsSumToBaba) {
    Words card = valid_image(64);
    card[63] = 0x1234;  // wrong before the write
    add_adapter(card);
    run({"-NIC=1", "-WW", "0x20", "0xCAFE"});
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(word_sum(words(0)), 0xBABA);
    EXPECT_EQ(words(0)[0x20], 0xCAFE);
}

}  // namespace
}  // namespace ops_test

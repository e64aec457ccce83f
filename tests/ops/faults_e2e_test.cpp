// Faults of the virtual EEPROM during every writing operation: each word
// that does not take is reported, the operation ends with 6 and without its
// success line, and no word but those being written changes.
#include <functional>

#include "ops_machine.h"

namespace ops_test {
namespace {

using nlohmann::json;
using testing_support::fix_checksum;
using testing_support::valid_image;

// "Error: Writing EEPROM addr XX failed." for each address in turn.
std::string failed(const std::vector<int>& addresses) {
    std::string text;
    for (int address : addresses) {
        text += "Error: Writing EEPROM addr " + testing_support::hex(static_cast<uint64_t>(address), 2).substr(2) +
                " failed.";
    }
    return text;
}

std::vector<int> range(int first, int last) {
    std::vector<int> addresses;
    for (int a = first; a <= last; ++a) addresses.push_back(a);
    return addresses;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FaultCase {
    const char* name;
    const char* fault;
    json value;
    std::vector<std::string> args;
    std::string tail;
    std::function<void(Words&)> change;  // the words that did take
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const json STUCK_WORD_5 = {{"0x05", "0x0001"}};
const std::string CHECKSUM = " 1  Updating checksum...";

void nothing(Words&) {}

// Words that program and then the checksum: what a stuck bit leaves behind.
std::function<void(Words&)> set_words(std::vector<std::pair<size_t, uint16_t>> changes) {
    return [=](Words& words) {
        for (const auto& [offset, value] : changes) words[offset] = value;
        fix_checksum(words);
    };
}

const FaultCase FAULT_CASES[] = {
    {"write_word_with_a_stuck_bit",
     "stuck_bits",
     STUCK_WORD_5,
     {"-NIC=1", "-WW", "5", "0"},
     failed({5}) + CHECKSUM + "Done.\n 1  Word 0x5 = 0x0001\n",
     set_words({{5, 0x0001}})},
    {"write_word_protected",
     "write_protected",
     true,
     {"-NIC=1", "-WW", "5", "0x1234"},
     failed({5}) + CHECKSUM + "Done.\n 1  Word 0x5 = 0x0000\n",
     nothing},
    {"write_word_never_ending",
     "program_never_ends",
     true,
     {"-NIC=1", "-WW", "5", "0x1234", "-NOCHKSUM"},
     failed({5}) + " 1  Word 0x5 = 0x0000\n",
     nothing},
    {"clear_bits_with_the_checksum_word_stuck",
     "stuck_bits",
     json{{"0x3F", "0x0001"}},
     {"-NIC=1", "-CB", "0x0A", "0x0020"},
     CHECKSUM + failed({0x3F}) + "Done.\n 1  Word 0xA = 0x4000\n",
     [](Words& words) {
         words[0x0A] = 0x4000;
         fix_checksum(words);
         words[0x3F] |= 0x0001;
     }},
    {"set_bits_never_ending",
     "program_never_ends",
     true,
     {"-NIC=1", "-SB", "0x31", "1"},
     failed({0x31}) + CHECKSUM + failed({0x3F}) + "Done.\n 1  Word 0x31 = 0x0000\n",
     nothing},
    {"toggle_protected",
     "write_protected",
     true,
     {"-NIC=1", "-BD"},
     "\n 1   Disabling Boot ROM..." + failed({0x0A}) + "Done.\n",
     nothing},
    {"toggle_with_its_bit_stuck",
     "stuck_bits",
     json{{"0x0A", "0x0020"}},
     {"-NIC=1", "-WOLD"},
     "\n 1   Disabling WOL bit..." + failed({0x0A}) + "Done.\n",
     nothing},
    {"toggle_never_ending",
     "program_never_ends",
     true,
     {"-NIC=1", "-STD"},
     "\n 1   Disabling Setup Menu..." + failed({0x31, 0x3F}) + "Done.\n",
     nothing},
    {"image_with_a_stuck_bit",
     "stuck_bits",
     json{{"0x07", "0x8000"}},
     {"-NIC=1", "-D", "zeros.img"},
     failed({7}),
     set_words({{7, 0x8000}, {8, 0}, {9, 0}, {0x0A, 0}})},
    {"image_protected", "write_protected", true, {"-NIC=1", "-D", "zeros.img"}, failed({8, 9, 0x0A, 0x3F}), nothing},
    {"image_never_ending",
     "program_never_ends",
     true,
     {"-NIC=1", "-D", "zeros.img"},
     failed(range(3, 0x3F) + range(0x3F, 0x3F)),
     nothing},
    {"mac_text_with_a_stuck_bit",
     "stuck_bits",
     json{{"0x01", "0x0200"}},
     {"-NIC=1", "-MAC=02AB3C4D5E6F"},
     "Mac address = 02AB3C4D5E6F\n" + failed({1}),
     set_words({{0, 0xAB02}, {1, 0x4F3C}, {2, 0x6F5E}})},
    {"mac_file_protected", "write_protected", true, {"-NIC=1", "-A", "list.txt"}, failed({0, 1, 2}), nothing},
    // The image failed: the card gets no address, so none is used up.
    {"image_never_ending_then_no_address",
     "program_never_ends",
     true,
     {"-NIC=1", "zeros.img", "list.txt"},
     failed(range(3, 0x3F) + range(0x3F, 0x3F)),
     nothing},
};

class FaultTest : public OpsMachine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, EveryFailedWordIsReportedAndTheOperationFails) {
    const FaultCase& c = GetParam();
    add_adapter(valid_image(64));
    set_fault(0, c.fault, c.value);
    write_file("zeros.img", "0000 0000 0000 0000\r\n");
    write_file("list.txt", "02AB3C4D5E6F\r\n");
    run(c.args);
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), 6);
    Words expected = valid_image(64);
    c.change(expected);
    EXPECT_EQ(words(0), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A blank 256-word part whose last word will not program reads like a
// 128-word part, and its size probe's write shows nowhere: the write failed,
// and nothing is written on a guess of the part's size. Nor is an address
// used up for it.
TEST_F(OpsMachine, APartThatTakesNoProbeWriteIsNotProgrammed) {
    const Words blank(256, 0xFFFF);
    add_adapter(blank);
    set_fault(0, "stuck_bits", json{{"0xFF", "0xFFFF"}});
    write_file("zeros.img", "0000 0000 0000 0000\r\n");
    write_file("eelog.dat", "02AB3C4D5E6F\r\n");
    run({"-NIC=1", "zeros.img", "eelog.dat"});
    EXPECT_EQ(tail(), failed({0xFF})) << "the image's probe; a card whose image failed gets no address";
    EXPECT_EQ(exit_code(), 6);
    EXPECT_EQ(words(0), blank);
    EXPECT_EQ(read_file("eelog.dat"), "02AB3C4D5E6F\r\n");
    run({"-NIC=1", "-A", "eelog.dat"});
    EXPECT_EQ(tail(), failed({0xFF}));
    EXPECT_EQ(exit_code(), 6);
    EXPECT_EQ(words(0), blank);
    EXPECT_EQ(read_file("eelog.dat"), "02AB3C4D5E6F\r\n");
}

TEST_F(OpsMachine, AnAddressThatDidNotTakeIsStillLoggedAsTaken) {
    // Part of it may be in the card: it must not go to the next card.
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(64, 2));
    set_fault(0, "stuck_bits", json{{"0x02", "0x0002"}});
    write_file("list.txt", "024858AA0100\r\n024858AA0200\r\n");
    run({"-ALL", "-A", "list.txt"});
    EXPECT_EQ(tail(), failed({2}) + "\n 2: Eeprom MAC Address updated to 024858AA0200");
    EXPECT_EQ(exit_code(), 6);  // the first card's failure, not hidden by the second's success
    EXPECT_EQ(read_file("eelog.dat"), "024858AA0100\t6/15/1999\r\n024858AA0200\t6/15/1999\r\n");
}

}  // namespace
}  // namespace ops_test

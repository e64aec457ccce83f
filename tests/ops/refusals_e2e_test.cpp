// What the EEPROM cannot hold never reaches it: an offset beyond the last
// word (the part would take its low address bits and land on another word),
// and anything at all on an adapter whose EEPROM size is unknown. The refusal
// names the adapter, the exit code says why, and the simulator's count of
// control-register accesses is the same as for a run that does nothing.
#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::valid_image;

enum CardKind { CARD_64, CARD_256, CARD_ABSENT_EEPROM };

struct RefusalCase {
    const char* name;
    CardKind card;
    std::vector<std::string> args;
    std::string tail;
    int exit_code;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const std::string BAD_PARAMETER = "ERROR: Bad Parameter!\n";
const std::string UNKNOWN = "\n 1  ERROR: EEPROM size unknown, EEPROM not accessed.";

std::string outside(const char* offset, int size) {
    return "\n 1  ERROR: Word 0x" + std::string(offset) + " is outside the " + std::to_string(size) +
           "-word EEPROM, EEPROM not accessed.";
}

const RefusalCase REFUSAL_CASES[] = {
    {"write_one_beyond_64_words", CARD_64, {"-NIC=1", "-WW", "64", "1"}, outside("40", 64), 3},
    {"read_one_beyond_64_words", CARD_64, {"-NIC=1", "-RW", "64"}, outside("40", 64), 3},
    {"set_the_last_word_of_64_plus_one", CARD_64, {"-NIC=1", "-SB", "0x40", "1"}, outside("40", 64), 3},
    {"write_the_last_of_256_on_64", CARD_64, {"-NIC=1", "-WW", "0xFF", "1", "-NOCHKSUM"}, outside("FF", 64), 3},
    // No part has a word 256: the command line is refused before any card is
    // touched, also where an image and an address would come first.
    {"clear_at_the_last_offset", CARD_64, {"-NIC=1", "-CB", "0xFFFF", "1"}, BAD_PARAMETER, 3},
    {"set_one_beyond_256_words", CARD_256, {"-NIC=1", "-SB", "256", "1"}, BAD_PARAMETER, 3},
    {"write_beyond_after_an_image_and_address",
     CARD_256,
     {"-NIC=1", "factory.img", "list.txt", "-WW", "0x1FF", "1", "-NOCHKSUM"},
     BAD_PARAMETER,
     3},
    {"read_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-RW", "3"}, UNKNOWN, 5},
    {"write_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-WW", "3", "1"}, UNKNOWN, 5},
    {"clear_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-CB", "3", "1"}, UNKNOWN, 5},
    {"set_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-SB", "3", "1"}, UNKNOWN, 5},
    {"toggle_without_size",
     CARD_ABSENT_EEPROM,
     {"-NIC=1", "-BD"},
     "\n 1   Disabling Boot ROM..." + UNKNOWN + "Done.\n",
     5},
    {"image_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-D", "factory.img"}, UNKNOWN, 5},
    {"mac_text_without_size",
     CARD_ABSENT_EEPROM,
     {"-NIC=1", "-MAC=02AB3C4D5E6F"},
     "Mac address = 02AB3C4D5E6F\n" + UNKNOWN,
     5},
    {"address_file_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-A", "list.txt"}, UNKNOWN, 5},
    // The image is refused, so the address step does not run at all.
    {"image_and_address_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "factory.img", "list.txt"}, UNKNOWN, 5},
    {"dump_without_size", CARD_ABSENT_EEPROM, {"-NIC=1", "-DUMP"}, UNKNOWN + "Done.\n", 5},
};

class RefusalTest : public OpsMachine, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, NothingReachesTheEeprom) {
    const RefusalCase& c = GetParam();
    add_adapter(valid_image(c.card == CARD_256 ? 256 : 64));
    if (c.card == CARD_ABSENT_EEPROM) set_fault(0, "absent", true);
    write_file("factory.img", "0000 0000 0000 1111 2222\r\n");
    write_file("list.txt", "02AB3C4D5E6F\r\n");
    const Words before = words(0);
    const std::string idle = report_line(run_with_report({"-NIC=1"}).err, 1);

    const std::string report = run_with_report(c.args).err;
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), c.exit_code);
    EXPECT_EQ(report_line(report, 1), idle);
    EXPECT_EQ(words(0), before);
    EXPECT_FALSE(exists("eelog.dat"));
    EXPECT_EQ(read_file("list.txt"), "02AB3C4D5E6F\r\n");
}

INSTANTIATE_TEST_SUITE_P(Operations, RefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpsMachine, AnAdapterWithoutRegisterWindowIsNeverTouched) {
    // With no window assigned, the control register would sit on a DMA
    // controller port: every operation must keep off it.
    add_adapter_without_window();
    write_file("factory.img", "0000 0000 0000 1111\r\n");
    write_file("list.txt", "02AB3C4D5E6F\r\n");
    const testing_support::ProcessResult& result =
        run_with_report({"-ALL", "factory.img", "list.txt", "-RW", "1", "-SB", "2", "3", "-DUMP", "-BD", "-WOLE",
                         "-STD", "-A", "list.txt", "-D", "factory.img"});
    EXPECT_NE(result.err.find("stray accesses (DMA controller ports, interrupt table): 0\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(exit_code(), 5);
    size_t refusals = 0;
    for (size_t at = tail().find(UNKNOWN); at != std::string::npos; at = tail().find(UNKNOWN, at + 1)) ++refusals;
    EXPECT_EQ(refusals, 9u) << tail();  // no address step after the refused image
}

}  // namespace
}  // namespace ops_test

// -DUMP through keston-sim: the file's name and bytes, and that it never
// replaces a file.
#include <filesystem>

#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::valid_image;

const std::string WRITING = "\n 1  Writing EEPROM image to file...Done.\n";

std::string zero_line() { return "0000 0000 0000 0000 0000 0000 0000 0000 \r\n"; }

TEST_F(OpsMachine, DumpExampleByteForByte) {
    add_adapter(example_card());
    ASSERT_EQ(example_card()[63], 0x52FE);
    run({"-NIC=1", "-DUMP"});
    EXPECT_EQ(tail(), WRITING);
    EXPECT_EQ(exit_code(), 0);
    std::string expected = "AB02 4D3C 6F5E 0000 0000 0000 0000 0000 \r\n0000 0000 0020 0000 0000 0000 0000 0000 \r\n";
    for (int line = 3; line <= 7; ++line) expected += zero_line();
    expected += "0000 0000 0000 0000 0000 0000 0000 52FE \r\n";
    EXPECT_EQ(read_file("3C4D5E6F.EEP"), expected);
    EXPECT_EQ(expected.size(), 336u);
    EXPECT_EQ(words(0), example_card());
}

TEST_F(OpsMachine, DumpOf256WordsIs1344BytesOfTheWordsInOrder) {
    Words card(256);
    for (size_t i = 0; i < card.size(); ++i) card[i] = static_cast<uint16_t>(i * 0x0101);
    add_adapter(card);
    run({"-NIC=1", "-DUMP"});
    EXPECT_EQ(exit_code(), 0);
    const std::string dump = read_file(mac_text(card).substr(4) + ".EEP");
    ASSERT_EQ(dump.size(), 1344u);
    EXPECT_EQ(dump.substr(0, 42), "0000 0101 0202 0303 0404 0505 0606 0707 \r\n");
    EXPECT_EQ(dump.substr(1302), "F8F8 F9F9 FAFA FBFB FCFC FDFD FEFE FFFF \r\n");
}

struct ExistingCase {
    const char* name;
    std::string existing;  // a file already there, in the letter case it has
};

void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

class DumpExistsTest : public OpsMachine, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(DumpExistsTest, AnExistingFileIsLeftAsItWas) {
    add_adapter(example_card());
    write_file(GetParam().existing, "keep me");
    run({"-NIC=1", "-DUMP"});
    EXPECT_EQ(tail(), "\n 1  ERROR: File <3C4D5E6F.EEP> already exists.Done.\n");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(read_file(GetParam().existing), "keep me");
}

INSTANTIATE_TEST_SUITE_P(Names, DumpExistsTest,
                         ::testing::Values(ExistingCase{"same_name", "3C4D5E6F.EEP"},
                                           ExistingCase{"other_letter_case", "3c4d5e6f.eep"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpsMachine, SecondDumpOfTheSameCardKeepsTheFirst) {
    add_adapter(example_card());
    run({"-NIC=1", "-DUMP"});
    const std::string first = read_file("3C4D5E6F.EEP");
    run({"-NIC=1", "-WW", "5", "0x5555", "-DUMP"});
    EXPECT_EQ(tail(),
              " 1  Updating checksum...Done.\n 1  Word 0x5 = 0x5555\n"
              "\n 1  ERROR: File <3C4D5E6F.EEP> already exists.Done.\n");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(read_file("3C4D5E6F.EEP"), first);
}

TEST_F(OpsMachine, TwoCardsEndingInTheSameDigits) {
    Words second = example_card();
    second[0] = 0xCD01;  // 01CD3C4D5E6F: the same last eight digits
    add_adapter(example_card());
    add_adapter(second);
    run({"-ALL", "-DUMP"});
    EXPECT_EQ(tail(), WRITING + "\n 2  ERROR: File <3C4D5E6F.EEP> already exists.Done.\n");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(read_file("3C4D5E6F.EEP").substr(0, 5), "AB02 ");
}

TEST_F(OpsMachine, AFileThatCannotBeCreated) {
    add_adapter(example_card());
    run({});  // writes the machine file
    // A folder where nothing can be created, whoever runs the test.
    const testing_support::ProcessResult result = testing_support::run_process(
        KESTON_SIM_PATH, {"--machine", path("machine.json"), "--", "-NIC=1", "-DUMP"}, std::nullopt, "/proc");
    EXPECT_EQ(after_table(result.out), "\n 1  ERROR: File <3C4D5E6F.EEP> Access Error.Done.\n");
    EXPECT_EQ(result.exit_code, 8);
}

// A dump cut short by a full disk is removed again: left behind, it would
// block the retry as "already exists" and read back as an image of zeros.
TEST_F(OpsMachine, DumpsOnAFullDiskLeaveNoFileAndTheRetryWorks) {
    // The built-in PC, whose machine is not written back, so that only the
    // dumps meet the full disk: 336 and 1344 bytes.
    const std::vector<std::string> dump_all = {"--", "-ALL", "-DUMP"};
    const testing_support::ProcessResult full =
        testing_support::run_process(KESTON_SIM_PATH, dump_all, std::nullopt, folder().string(), 100);
    EXPECT_EQ(after_table(full.out),
              "\n 1  Writing EEPROM image to file...\n 1  ERROR: File <58011234.EEP> Access Error.Done.\n"
              "\n 2  Writing EEPROM image to file...\n 2  ERROR: File <58015678.EEP> Access Error.Done.\n");
    EXPECT_EQ(full.exit_code, 8);
    EXPECT_TRUE(std::filesystem::is_empty(folder()));

    const testing_support::ProcessResult retry =
        testing_support::run_process(KESTON_SIM_PATH, dump_all, std::nullopt, folder().string());
    EXPECT_EQ(retry.exit_code, 0);
    EXPECT_EQ(read_file("58011234.EEP").size(), 336u);
    EXPECT_EQ(read_file("58015678.EEP").size(), 1344u);
}

}  // namespace
}  // namespace ops_test

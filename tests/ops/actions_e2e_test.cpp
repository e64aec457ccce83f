// The driver's fixed order of actions on every selected adapter, its own
// lines, the dump file's name, and the exit code: the result of the last
// action performed.
#include "ops_machine.h"

namespace ops_test {
namespace {

using nlohmann::json;
using testing_support::valid_image;

const std::string IMAGE = "factory.img";
const std::string LIST = "list.txt";

class ActionsTest : public OpsMachine {
   protected:
    void SetUp() override {
        // The card's own image: programming it changes no word but the checksum.
        write_file(IMAGE, "4802 0058 0100 0000 0000 0000 0000 0000 7310 0104 4020\r\n");
        write_file(LIST, "024858AA0001\r\n024858AA0002\r\n");
    }
};

std::string image_done(int n) {
    return "\n " + std::to_string(n) + ": Eeprom image (excluding MAC Address) updated successfully.";
}

std::string mac_done(int n, const std::string& mac) {
    return "\n " + std::to_string(n) + ": Eeprom MAC Address updated to " + mac;
}

TEST_F(ActionsTest, EveryKindOfActionInItsFixedOrderOnEachAdapter) {
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(256, 2));
    run({"-ALL", "-D", IMAGE, "-WOLE", "-BD", "-DUMP", "-SB", "0x31", "4", "-RW", "3", IMAGE, LIST,
         "-MAC=024858BB0001"});
    // -MAC= standing alone after the pair is the run's one address source:
    // the pair programs only its image, and the address goes in after the
    // toggles, so the dump still has the card's old address in its name.
    const auto adapter = [](int n) {
        const std::string s = std::to_string(n);
        return image_done(n) + " " + s + "  Word 0x3 = 0x0000\n " + s + "  Updating checksum...Done.\n " + s +
               "  Word 0x31 = 0x0004\n\n " + s + "  Writing EEPROM image to file...Done.\n\n " + s +
               "   Disabling Boot ROM...Done.\n\n " + s + "   Enabling WOL bit...Done.\n" +
               mac_done(n, "024858BB0001") + image_done(n);
    };
    EXPECT_EQ(tail(), "Mac address = 024858BB0001\n" + adapter(1) + adapter(2));
    EXPECT_EQ(exit_code(), 0);
    EXPECT_TRUE(exists("58000001.EEP"));
    EXPECT_TRUE(exists("58000002.EEP"));
}

TEST_F(ActionsTest, AddressOnlyRunsBeforeImageOnlyBothAfterTheToggles) {
    add_adapter(valid_image(64));
    run({"-NIC=1", "-D", IMAGE, "-A", LIST, "-BD"});
    EXPECT_EQ(tail(), "\n 1   Disabling Boot ROM...Done.\n" + mac_done(1, "024858AA0001") + image_done(1));
    EXPECT_EQ(exit_code(), 0);
}

struct DumpNameCase {
    const char* name;
    std::vector<std::string> args;
    const char* dump_file;
};

void PrintTo(const DumpNameCase& c, std::ostream* os) { *os << c.name; }

class DumpNameTest : public ActionsTest, public ::testing::WithParamInterface<DumpNameCase> {};

TEST_P(DumpNameTest, TheDumpIsNamedAfterTheAddressTheCardHasAtThatMoment) {
    add_adapter(valid_image(64));
    run(GetParam().args);
    EXPECT_EQ(exit_code(), 0);
    EXPECT_TRUE(exists(GetParam().dump_file)) << tail();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DumpNameTest,
    ::testing::Values(DumpNameCase{"before_any_programming", {"-NIC=1", "-DUMP"}, "58000001.EEP"},
                      DumpNameCase{"after_image_and_address_file", {"-NIC=1", "-DUMP", IMAGE, LIST}, "58AA0001.EEP"},
                      DumpNameCase{
                          "after_image_and_mac", {"-NIC=1", IMAGE, "-MAC=024858CC0001", "-DUMP"}, "58CC0001.EEP"},
                      DumpNameCase{"before_address_only", {"-NIC=1", "-A", LIST, "-DUMP"}, "58000001.EEP"},
                      DumpNameCase{"before_mac_alone", {"-NIC=1", "-MAC=024858CC0001", "-DUMP"}, "58000001.EEP"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Exit codes: the run ends with its first failure; a later success, on the
// same adapter or on a later one, never hides it.
struct ExitCase {
    const char* name;
    int failing_slot;  // -1: none; the adapter whose word 5 has a stuck bit
    std::vector<std::string> args;
    bool dump_exists;
    int exit_code;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

const ExitCase EXIT_CASES[] = {
    {"fails_on_the_first_then_succeeds_on_the_second", 0, {"-ALL", "-WW", "5", "0"}, false, 6},
    {"succeeds_on_the_first_then_fails_on_the_second", 1, {"-ALL", "-WW", "5", "0"}, false, 6},
    {"a_later_dump_keeps_a_failure", 1, {"-ALL", "-WW", "5", "0", "-DUMP"}, false, 6},
    {"the_dump_decides_after_a_good_write", -1, {"-NIC=1", "-WW", "5", "0", "-DUMP"}, true, 8},
    {"a_toggle_keeps_a_failure", 0, {"-NIC=1", "-WW", "5", "0", "-BD"}, false, 6},
    {"unreadable_image_then_no_address", -1, {"-NIC=1", "missing.img", LIST.c_str()}, false, 8},
    {"good_image_then_missing_address_file", -1, {"-NIC=1", IMAGE.c_str(), "missing.txt"}, false, 8},
    {"adapter_number_beyond_the_adapters", -1, {"-NIC=5", "-WW", "5", "0"}, false, 2},
    {"a_good_card_and_a_number_beyond_the_adapters", -1, {"-NIC=1", "-NIC=3", "-WW", "5", "0"}, false, 2},
    {"a_missing_card_after_a_failure", 0, {"-NIC=1", "-NIC=3", "-WW", "5", "0"}, false, 6},
    {"no_adapter_selected", 0, {"-WW", "5", "0"}, false, 0},
};

class ExitCodeTest : public ActionsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTest, TheFirstFailureDecides) {
    const ExitCase& c = GetParam();
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(64, 2));
    if (c.failing_slot >= 0) set_fault(c.failing_slot, "stuck_bits", json{{"0x05", "0x0001"}});
    if (c.dump_exists) write_file("58000001.EEP", "");
    run(c.args);
    EXPECT_EQ(exit_code(), c.exit_code) << tail();
}

INSTANTIATE_TEST_SUITE_P(Runs, ExitCodeTest, ::testing::ValuesIn(EXIT_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A card that is not there (badly seated), or a number that no slot holds
// (0, 9, "-NIC=" without digits), must not pass as programmed: each number is
// named in the order of the adapters, nothing is done, and the run ends with 2.
struct MissingCase {
    const char* name;
    std::vector<std::string> selection;
    std::string tail;
};

const MissingCase MISSING_CASES[] = {
    {"beyond_the_adapters", {"-NIC=5"}, "\n 5  ERROR: Adapter not found, EEPROM not accessed."},
    {"nine", {"-NIC=9"}, "\n 9  ERROR: Adapter not found, EEPROM not accessed."},
    {"zero", {"-NIC=0"}, "\n 0  ERROR: Adapter not found, EEPROM not accessed."},
    {"no_digits", {"-NIC="}, "\n 0  ERROR: Adapter not found, EEPROM not accessed."},
    {"in_adapter_order",
     {"-NIC=9", "-NIC=5", "-NIC=0"},
     "\n 0  ERROR: Adapter not found, EEPROM not accessed."
     "\n 5  ERROR: Adapter not found, EEPROM not accessed."
     "\n 9  ERROR: Adapter not found, EEPROM not accessed."},
};

class MissingAdapterTest : public ActionsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingAdapterTest, ANumberThatNoAdapterHasIsNamedAndFails) {
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(64, 2));
    std::vector<std::string> args = GetParam().selection;
    for (const std::string& action : std::vector<std::string>{"-WW", "5", "0", "-DUMP", "-BD", "-A", LIST}) {
        args.push_back(action);
    }
    run(args);
    EXPECT_EQ(tail(), GetParam().tail);
    EXPECT_EQ(exit_code(), 2);
    EXPECT_EQ(words(0), valid_image(64, 1));
    EXPECT_EQ(words(1), valid_image(64, 2));
    EXPECT_FALSE(exists("eelog.dat"));
}

INSTANTIATE_TEST_SUITE_P(Numbers, MissingAdapterTest, ::testing::ValuesIn(MISSING_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A present card and a missing one: the present one is programmed, and the
// missing one still fails the run.
TEST_F(ActionsTest, AMissingCardFailsTheRunBesideAProgrammedOne) {
    add_adapter(valid_image(64, 1));
    run({"-NIC=1", "-NIC=2", "-WW", "5", "0x1234"});
    EXPECT_EQ(exit_code(), 2);
    EXPECT_EQ(words(0)[5], 0x1234);
}

}  // namespace
}  // namespace ops_test

// The whole run through keston-sim: banner, no-adapter path, table, exit codes.
#include <gtest/gtest.h>

#include "machine_json.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

struct NoAdapterCase {
    const char* name;
    json machine;
    std::vector<std::string> args;
};

class NoAdapterTest : public ::testing::TestWithParam<NoAdapterCase> {};

TEST_P(NoAdapterTest, EndsWithTheNoNicMessageBeforeLookingAtTheCommandLine) {
    SimRunner sim;
    const ProcessResult result = sim.run(GetParam().machine, GetParam().args);
    EXPECT_EQ(result.out, BANNER + NO_ADAPTER);
    EXPECT_EQ(result.exit_code, 10);
}

json without_bios32() {
    json machine = machine_json({1}, std::nullopt);
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64)));
    return machine;
}

json without_adapter() {
    json machine = machine_json();
    machine["functions"].push_back(plain_function(0, 0, 0));
    machine["functions"].push_back(plain_function(0, 3, 0, 0x020000, 0x00, TEST_VENDOR, 0x7311));
    return machine;
}

INSTANTIATE_TEST_SUITE_P(Machines, NoAdapterTest,
                         ::testing::Values(NoAdapterCase{"no_bios32", without_bios32(), {}},
                                           NoAdapterCase{"no_bios32_help", without_bios32(), {"-?"}},
                                           NoAdapterCase{"no_supported_function", without_adapter(), {}},
                                           NoAdapterCase{"no_supported_function_help", without_adapter(), {"-?"}},
                                           NoAdapterCase{"bad_switch", without_adapter(), {"/X"}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

std::string table_line(int number, const std::string& rest) { return "\n " + std::to_string(number) + rest; }

TEST(RunFlowTest, ListsTheAdaptersAndPointsToHelp) {
    SimRunner sim;
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 0x0B, 0, valid_image(64, 1), 0xE000));
    machine["functions"].push_back(plain_function(0, 0x1E, 0, 0x060400, 0x01));
    machine["functions"].push_back(adapter_function(0x12, 0x05, 0, valid_image(256, 2), 0xD000));
    const ProcessResult result = sim.run(machine, {});
    const std::string expected = BANNER + TABLE_HEAD +
                                 table_line(1, "   0   0B   4858-7310      024858000001     731001-004   64   " +
                                                   hex(valid_image(64, 1).back()).substr(2)) +
                                 table_line(2, "   12   05   4858-7310      024858000002     731001-004  256   " +
                                                   hex(valid_image(256, 2).back()).substr(2)) +
                                 "\n\nType 'keston -?' for HELP.\n";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
}

TEST(RunFlowTest, SwitchesThatSelectNoAdapterChangeNothing) {
    SimRunner sim;
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64), 0xE000, 0x0007));
    sim.run(machine, {});
    const json before = sim.machine();
    const ProcessResult result = sim.run(before, {"-BD", "-WW", "5", "0x1234"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(eeprom_words(sim.machine(), 0), eeprom_words(before, 0));
}

TEST(RunFlowTest, DiscoveryLeavesAdaptersSwitchedOnInTheMachineFile) {
    SimRunner sim;
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64), 0xE000, 0x0000));
    EXPECT_EQ(sim.run(machine, {}).exit_code, 0);
    EXPECT_EQ(sim.machine()["functions"][0]["command"], "0x0007");
    EXPECT_EQ(eeprom_words(sim.machine(), 0), valid_image(64));
    // Written back by renaming a complete file: nothing else is left in the folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sim.dir().path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(RunFlowTest, DefaultMachinePrintsItselfAndRunsTheSameFromTheFile) {
    SimRunner sim;
    const ProcessResult printed = sim.run_raw({"--print-machine"});
    ASSERT_EQ(printed.exit_code, 0);
    const ProcessResult built_in = sim.run_raw({});
    const ProcessResult from_file = sim.run(json::parse(printed.out), {});
    EXPECT_EQ(built_in.out, from_file.out);
    EXPECT_EQ(built_in.exit_code, 0);
    EXPECT_NE(built_in.out.find(" 256 "), std::string::npos);
    EXPECT_NE(built_in.out.find("  64 "), std::string::npos);
}

struct SimErrorCase {
    const char* name;
    std::string file_text;  // empty: no file at all
    int exit_code;
    const char* message_part;
};

class SimErrorTest : public ::testing::TestWithParam<SimErrorCase> {};

TEST_P(SimErrorTest, NamesTheFileAndTheProblem) {
    SimRunner sim;
    if (!GetParam().file_text.empty()) sim.dir().write("m.json", GetParam().file_text);
    const ProcessResult result = sim.run_raw({"--machine", "m.json", "-ALL"});
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("m.json"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().message_part), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

std::string machine_text_with(const std::function<void(json&)>& change) {
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64)));
    change(machine);
    return machine.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SimErrorTest,
    ::testing::Values(
        SimErrorCase{"missing", "", 66, "cannot read"},
        SimErrorCase{"malformed", "{\"pci_mechanisms\": [1", 65, "not valid JSON"},
        SimErrorCase{"unknown_key", machine_text_with([](json& m) { m["colour"] = "red"; }), 65, "colour"},
        SimErrorCase{"device_out_of_range", machine_text_with([](json& m) { m["functions"][0]["device"] = 32; }), 65,
                     "out of range"},
        SimErrorCase{"bad_mechanism", machine_text_with([](json& m) { m["pci_mechanisms"] = {3}; }), 65,
                     "out of range"},
        SimErrorCase{"two_at_one_location",
                     machine_text_with([](json& m) { m["functions"].push_back(plain_function(0, 3, 0)); }), 65,
                     "two functions"},
        SimErrorCase{"bad_number", machine_text_with([](json& m) { m["functions"][0]["vendor_id"] = "0xZZ"; }), 65,
                     "not a number"},
        SimErrorCase{"too_many_words",
                     machine_text_with([](json& m) { m["functions"][0]["eeprom"]["words"].push_back("0x0000"); }), 65,
                     "65 words"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SimOptionsTest, UnknownOptionIsAUsageError) {
    SimRunner sim;
    const ProcessResult result = sim.run_raw({"--frobnicate"});
    EXPECT_EQ(result.exit_code, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--frobnicate"), std::string::npos);
}

}  // namespace

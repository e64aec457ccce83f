// The PCI scan on purpose-built machines: the BIOS32 gate, the multi-function
// rules, the second pass, bridges, the eight-record limit, switching adapters on.
#include <gtest/gtest.h>

#include "machine_json.h"
#include "nic/discovery.h"
#include "platforms/x86/bios32.h"
#include "sim_fixture.h"

using nlohmann::json;
using namespace testing_support;

namespace {

class ScanTest : public SimFixture {
   protected:
    uint16_t scan(const json& description) {
        load(description);
        return discover_adapters();
    }
};

json with_functions(json description, std::initializer_list<json> functions) {
    for (const json& function : functions) description["functions"].push_back(function);
    return description;
}

json one_adapter_at(int bus, int device, int function = 0) {
    return adapter_function(bus, device, function, valid_image(64));
}

struct HeaderCase {
    const char* name;
    std::optional<uint32_t> valid_header;
    std::vector<std::pair<uint32_t, bool>> extra_headers;  // address, sum valid
    bool present;
};

class Bios32Test : public ScanTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(Bios32Test, FindsOnlyHeadersThatSumToZero) {
    const HeaderCase& c = GetParam();
    json description = with_functions(machine_json({1}, c.valid_header), {one_adapter_at(0, 3)});
    description["bios32_headers"] = json::array();
    for (const auto& [address, valid] : c.extra_headers) {
        description["bios32_headers"].push_back({{"address", hex(address, 5)}, {"valid_sum", valid}});
    }
    EXPECT_EQ(scan(description), c.present ? 1 : 0);
    if (!c.present) {
        // Without the directory no configuration port is touched at all.
        EXPECT_TRUE(config_port_writes().empty());
        EXPECT_TRUE(events_at(vpc::BusEvent::PortRead, 0xCF8).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Bios32Test,
    ::testing::Values(HeaderCase{"none", std::nullopt, {}, false}, HeaderCase{"paragraph", 0xFD000, {}, true},
                      HeaderCase{"last_possible", 0xFFFF0, {}, true}, HeaderCase{"first_possible", 0xE0000, {}, true},
                      HeaderCase{"odd_address", 0xE1233, {}, true},
                      HeaderCase{"only_bad_sums", std::nullopt, {{0xE0100, false}, {0xF0001, false}}, false},
                      HeaderCase{"bad_then_good", std::nullopt, {{0xE0100, false}, {0xF0003, true}}, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct MultiFunctionCase {
    const char* name;
    std::vector<json> functions;
    int expected;
};

class MultiFunctionTest : public ScanTest, public ::testing::WithParamInterface<MultiFunctionCase> {};

TEST_P(MultiFunctionTest, ProbesFunctionsAsTheHeaderAllows) {
    json description = machine_json();
    for (const json& function : GetParam().functions) description["functions"].push_back(function);
    EXPECT_EQ(scan(description), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MultiFunctionTest,
    ::testing::Values(
        MultiFunctionCase{"function0_absent", {one_adapter_at(0, 4, 1)}, 0},
        MultiFunctionCase{
            "single_function_device", {plain_function(0, 4, 0, 0x068000, 0x00), one_adapter_at(0, 4, 1)}, 0},
        MultiFunctionCase{"multi_function_gap", {plain_function(0, 4, 0, 0x068000, 0x80), one_adapter_at(0, 4, 2)}, 1},
        // A vendor word of 0xFFFF alone does not mean "nothing here".
        MultiFunctionCase{"vendor_ffff_present",
                          {plain_function(0, 4, 0, 0x068000, 0x80, 0xFFFF, 0x1234), one_adapter_at(0, 4, 1)},
                          1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct BridgeCase {
    const char* name;
    std::vector<uint32_t> bridge_classes;  // functions on bus 0, devices 1, 2, ...
    int adapter_bus;
    int expected;
};

class BridgeTest : public ScanTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTest, EachBridgeExtendsTheBusRange) {
    json description = machine_json();
    int device = 1;
    for (uint32_t class_code : GetParam().bridge_classes) {
        description["functions"].push_back(plain_function(0, device++, 0, class_code));
    }
    description["functions"].push_back(one_adapter_at(GetParam().adapter_bus, 2));
    EXPECT_EQ(scan(description), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Buses, BridgeTest,
                         ::testing::Values(BridgeCase{"no_bridge_bus30", {}, 30, 1},
                                           BridgeCase{"no_bridge_bus31", {}, 31, 0},
                                           BridgeCase{"host_bridge_bus31", {0x060000}, 31, 1},
                                           BridgeCase{"host_bridge_bus32", {0x060000}, 32, 0},
                                           BridgeCase{"host_and_pci_bridge_bus32", {0x060000, 0x060400}, 32, 1},
                                           BridgeCase{"isa_bridge_not_counted", {0x060000, 0x060100}, 32, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ScanTest, BridgeOnALaterBusExtendsTheSamePass) {
    json description = machine_json();
    description["functions"].push_back(plain_function(0, 0, 0, 0x060000));
    description["functions"].push_back(plain_function(31, 5, 0, 0x060400));  // found on the last bus
    description["functions"].push_back(one_adapter_at(32, 1));
    EXPECT_EQ(scan(description), 1);
    EXPECT_EQ(adapter_table.records[0].bus_number, 32);
}

TEST_F(ScanTest, MechanismTwoPassThatFindsNothingIsFollowedByMechanismOne) {
    // Mechanism 2 reaches only devices 0 to 15.
    EXPECT_EQ(scan(with_functions(machine_json({1, 2}), {one_adapter_at(0, 20)})), 1);
    EXPECT_EQ(adapter_table.records[0].device_number, 20);
    bool mechanism1_used = false;
    for (const vpc::BusEvent& event : events_at(vpc::BusEvent::PortWrite, 0xCF8)) mechanism1_used |= event.bytes == 4;
    EXPECT_TRUE(mechanism1_used);
}

TEST_F(ScanTest, MechanismTwoPassThatFindsAnAdapterIsTheLast) {
    EXPECT_EQ(scan(with_functions(machine_json({1, 2}), {one_adapter_at(0, 3)})), 1);
    for (const vpc::BusEvent& event : events_at(vpc::BusEvent::PortWrite, 0xCF8)) {
        EXPECT_EQ(event.bytes, 1) << "no mechanism-1 address was ever written";
    }
    // The enable register gets back what it held before the program ran.
    EXPECT_EQ(machine.chipset.enable_register, 0x00);
}

TEST_F(ScanTest, NeverFillsMoreThanEightRecords) {
    json description = machine_json();
    for (int device = 1; device <= 9; ++device) {
        description["functions"].push_back(adapter_function(0, device, 0, valid_image(64, static_cast<uint8_t>(device)),
                                                            static_cast<uint32_t>(0xE000 + 0x100 * device)));
    }
    EXPECT_EQ(scan(description), 8);
    EXPECT_EQ(adapter_table.records[7].device_number, 8);
    // The ninth adapter is left exactly as the firmware left it.
    const vpc::PciFunction* ninth = vpc::machine_find_function(this->machine, 0, 9, 0);
    ASSERT_NE(ninth, nullptr);
    EXPECT_EQ(ninth->command(), 0x0000);
}

struct CommandCase {
    uint16_t initial;
    std::vector<uint32_t> writes;  // whole dwords written to register 0x04
};

class CommandRegisterTest : public ScanTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandRegisterTest, SwitchesOnBusMasterThenIoAndMemory) {
    json adapter = one_adapter_at(0, 3);
    adapter["command"] = hex(GetParam().initial);
    adapter["status"] = "0x0290";
    scan(with_functions(machine_json(), {adapter}));
    std::vector<uint32_t> writes;
    for (const vpc::BusEvent& event : events_at(vpc::BusEvent::PortWrite, 0xCFC)) writes.push_back(event.value);
    EXPECT_EQ(writes, GetParam().writes);
    EXPECT_EQ(vpc::machine_find_function(machine, 0, 3, 0)->command() & 0x7, 0x7);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CommandRegisterTest,
                         ::testing::Values(CommandCase{0x0007, {}}, CommandCase{0x0003, {0x02900007}},
                                           CommandCase{0x0002, {0x02900006, 0x02900007}},
                                           CommandCase{0x0004, {0x02900007}},
                                           CommandCase{0x0000, {0x02900004, 0x02900007}}));

TEST_F(ScanTest, RecordsAdaptersInScanOrderWithTheirEeproms) {
    json description = machine_json();
    description["functions"].push_back(adapter_function(2, 0x0B, 0, valid_image(256, 2), 0xD000));
    description["functions"].push_back(adapter_function(0, 0x0C, 0, valid_image(64, 1), 0xE000));
    description["functions"].push_back(plain_function(0, 0x1E, 0, 0x060400, 0x01));
    ASSERT_EQ(scan(description), 2);
    const AdapterRecord& first = adapter_table.records[0];
    const AdapterRecord& second = adapter_table.records[1];
    EXPECT_EQ(first.bus_number, 0);
    EXPECT_EQ(first.eeprom.size, 64);
    EXPECT_EQ(first.eeprom.profile, PROFILE_IO_BYTE);
    EXPECT_EQ(first.eeprom.control, 0xE00Eu);
    EXPECT_STREQ(first.mac_text, "024858000001");
    EXPECT_STREQ(first.pwa_text, "731001-004");
    EXPECT_EQ(first.checksum_word, valid_image(64, 1).back());
    EXPECT_EQ(second.bus_number, 2);
    EXPECT_EQ(second.eeprom.size, 256);
    EXPECT_EQ(second.checksum_word, valid_image(256, 2).back());
    EXPECT_EQ(machine.stats.stray_accesses, 0u);
}

TEST_F(ScanTest, AdapterWithoutAssignedResourcesIsListedButNeverTouched) {
    ASSERT_EQ(scan(with_functions(machine_json(), {adapter_function(0, 3, 0, valid_image(64), 0)})), 1);
    const AdapterRecord& record = adapter_table.records[0];
    EXPECT_EQ(record.eeprom.size, 0);
    EXPECT_EQ(machine.stats.stray_accesses, 0u);
    EXPECT_EQ(machine.adapters[0].stats.control_reads + machine.adapters[0].stats.control_writes, 0u);
}

TEST_F(ScanTest, SizesEachKindOfPart) {
    json description = machine_json();
    const std::vector<uint16_t> parts[] = {valid_image(64), valid_image(128), valid_image(256),
                                           std::vector<uint16_t>(256, 0xFFFF)};
    int device = 1;
    for (const std::vector<uint16_t>& words : parts) {
        description["functions"].push_back(adapter_function(0, device, 0, words, 0xE000u + 0x100u * device));
        ++device;
    }
    json absent = adapter_function(0, device, 0, valid_image(64), 0xE000u + 0x100u * device);
    absent["eeprom"]["faults"] = {{"absent", true}};
    description["functions"].push_back(absent);
    ASSERT_EQ(scan(description), 5);
    // A 128-word part takes 8 address bits like a 256-word one but ignores
    // the top bit: its halves read the same, and so do a blank 256-word
    // part's. Both are sized 128 without a write, and left for a write to
    // settle.
    const struct {
        int16_t size;
        bool unsettled;
    } sized[] = {{64, false}, {128, true}, {256, false}, {128, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(adapter_table.records[i].eeprom.size, sized[i].size) << "part " << i;
        EXPECT_EQ(adapter_table.records[i].eeprom.size_unsettled, sized[i].unsettled) << "part " << i;
    }
    EXPECT_EQ(adapter_table.records[4].eeprom.size, 0);
    EXPECT_STREQ(adapter_table.records[4].mac_text, "FFFFFFFFFFFF");
}

}  // namespace

// Each adapter's identity as read from its EEPROM, and its line of the table.
#include "nic/identity.h"

#include <gtest/gtest.h>

#include "machine_json.h"
#include "nic/discovery.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

// Checks how an adapter's identity becomes text, from both ends. The table tests fill a record by
// hand and compare the formatted line character by character, while the parameterized test puts
// chosen EEPROM words into a simulated machine, runs discovery and reads the texts from the first
// record of the shared adapter table.
AdapterRecord worked_example_record() {
    AdapterRecord record{};
    record.bus_number = 2;
    record.device_number = 0x0B;
    record.pci_id = 0x3C4D1A2B;
    record.eeprom.size = 64;
    record.checksum_word = 0x5A3C;
    const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Each pair is a 16-bit word, low byte first, so 56 34 01 12 stands for words 0x3456 and
    // 0x1201 and prints as 345612-001: the last byte moves ahead of the dash, and the third
    // follows it after a fixed 0.
    const uint8_t pwa[4] = {0x56, 0x34, 0x01, 0x12};
    std::copy(mac, mac + 6, record.mac_bytes);
    std::copy(pwa, pwa + 4, record.pwa_bytes);
    format_identity_texts(record);
    return record;
}

TEST(TableLineTest, WorkedExampleStandsUnderTheHeader) {
    AdapterRecord first = worked_example_record();
    AdapterRecord second = worked_example_record();
    format_table_line(first, 1);
    format_table_line(second, 2);
    EXPECT_STREQ(second.mac_text, "021122334455");
    EXPECT_STREQ(second.pwa_text, "345612-001");
    const std::string line = second.table_line;
    EXPECT_EQ(line, "\n 2   2   0B   1A2B-3C4D      021122334455     345612-001   64   5A3C");
    EXPECT_EQ(line.size(), 1u + 68u);
    // Columns counted from 1 on the screen line, as the header's rule shows them.
    const std::string rule = "=== === === ============= ================= ============ ==== ========";
    // Dropping the leading newline makes string offsets equal screen offsets from 0; the 2 at
    // offset 1 is the adapter number passed in, the one at offset 5 the bus.
    const std::string visible = line.substr(1);
    EXPECT_EQ(visible.substr(1, 1), "2");
    EXPECT_EQ(visible.substr(14, 9), "1A2B-3C4D");
    EXPECT_EQ(visible.substr(29, 12), "021122334455");
    EXPECT_EQ(visible.substr(46, 10), "345612-001");
    EXPECT_EQ(visible.substr(64, 4), "5A3C");
    EXPECT_EQ(rule.substr(62, 8), "========");
}

TEST(TableLineTest, SizeAndBusWidths) {
    const struct {
        uint8_t bus;
        int16_t size;
        const char* piece;
        // Sizes are right-aligned and keep the line at 68 characters, but the bus is hex without
        // padding, so 0x1F takes a second digit and pushes the rest one column right, to 69.
        size_t visible_length;
    } cases[] = {{0, 256, "  256   ", 68}, {0, 64, "   64   ", 68}, {0, 0, "    0   ", 68}, {0x1F, 64, " 1F   0B", 69}};
    for (const auto& c : cases) {
        AdapterRecord record = worked_example_record();
        record.bus_number = c.bus;
        record.eeprom.size = c.size;
        format_table_line(record, 1);
        const std::string line = record.table_line;
        EXPECT_NE(line.find(c.piece), std::string::npos) << line;
        EXPECT_EQ(line.size() - 1, c.visible_length) << line;
    }
}

struct IdentityCase {
    const char* name;
    std::vector<std::pair<int, uint16_t>> words;  // changes to a valid image
    const char* mac_text;
    const char* pwa_text;
};

class IdentityTest : public SimFixture, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, ReadsMacAndBoardNumberBytesInOrder) {
    std::vector<uint16_t> words = valid_image(64);
    // Addresses index the vector unchecked, so a case must name words inside the image.
    for (const auto& [address, value] : GetParam().words) words[static_cast<size_t>(address)] = value;
    nlohmann::json description = machine_json();
    description["functions"].push_back(adapter_function(0, 3, 0, words));
    load(description);
    // Stops the test here if discovery finds no adapter, since record 0 would then say nothing
    // about these words.
    ASSERT_EQ(discover_adapters(), 1);
    EXPECT_STREQ(adapter_table.records[0].mac_text, GetParam().mac_text);
    EXPECT_STREQ(adapter_table.records[0].pwa_text, GetParam().pwa_text);
}

// In byte_order, words A000 00B0 0C00 give 00A0B000000C, low byte first, and the untouched words
// 7310 0104 give 731001-004. A blank part still shows the fixed 0 after the dash.
INSTANTIATE_TEST_SUITE_P(
    Words, IdentityTest,
    ::testing::Values(IdentityCase{"byte_order", {{0, 0xA000}, {1, 0x00B0}, {2, 0x0C00}}, "00A0B000000C", "731001-004"},
                      IdentityCase{"small_board_number", {{8, 0x0001}, {9, 0x0000}}, "024858000001", "000100-000"},
                      IdentityCase{"blank_part",
                                   {{0, 0xFFFF}, {1, 0xFFFF}, {2, 0xFFFF}, {8, 0xFFFF}, {9, 0xFFFF}},
                                   "FFFFFFFFFFFF",
                                   "FFFFFF-0FF"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace

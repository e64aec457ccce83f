// The utility's own EEPROM traffic against the part's datasheet minimums:
// discovery, reads, writes and the checksum update must break none.
#include <gtest/gtest.h>

#include "eeprom/checksum.h"
#include "eeprom/microwire.h"
#include "machine_json.h"
#include "nic/discovery.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

class EepromTimingTest : public SimFixture, public ::testing::WithParamInterface<int> {};

std::string violations_text(const Eeprom93& chip) {
    std::string text;
    for (uint32_t i = 0; i < chip.violation_count && i < 5; ++i) {
        const Eeprom93Violation& v = chip.violations[i];
        text += std::string(eeprom93_violation_name(v.kind)) + " at " + std::to_string(v.time_ns) + " ns (" +
                std::to_string(v.measured_ns) + " of " + std::to_string(v.required_ns) + " ns); ";
    }
    return text;
}

TEST_P(EepromTimingTest, UtilityTrafficKeepsEveryMinimumTime) {
    nlohmann::json description = machine_json();
    description["functions"].push_back(adapter_function(0, 3, 0, valid_image(GetParam())));
    load(description);
    ASSERT_EQ(discover_adapters(), 1);
    const AdapterRecord& record = adapter_table.records[0];
    const EepromTarget& eeprom = record.eeprom;
    EXPECT_TRUE(eeprom_write_word(eeprom, 5, 0x1234));
    EXPECT_TRUE(eeprom_update_checksum(eeprom));
    uint16_t words[256];
    eeprom_read_words(eeprom, 0, words, eeprom.size);
    const Eeprom93& chip = machine.adapters[0].eeprom;
    EXPECT_EQ(chip.violation_count, 0u) << violations_text(chip);
    EXPECT_EQ(words[5], 0x1234);
}

INSTANTIATE_TEST_SUITE_P(Parts, EepromTimingTest, ::testing::Values(64, 128, 256));

}  // namespace

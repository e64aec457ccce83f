// keston-sim's own tools: the annotated EEPROM map, the run report, and
// EEPROM contents taken from a dump file.
#include <gtest/gtest.h>

#include "machine_json.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InspectTest, AnnotatesIdentityOptionsAndChecksum) {
    SimRunner sim;
    std::vector<uint16_t> good = valid_image(64, 7);
    std::vector<uint16_t> bad = valid_image(256, 8);
    bad[0x0A] = 0x0800;  // boot ROM off, wake-on-LAN off, and the sum no longer fits
    bad[0x31] = 0x0005;
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, good, 0xE000));
    machine["functions"].push_back(adapter_function(0, 4, 0, bad, 0xD000));
    sim.dir().write("machine.json", machine.dump());
    const ProcessResult result = sim.run_raw({"--machine", "machine.json", "--inspect"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(contains(result.out, "KESTON")) << "the utility does not run";
    const std::string first = result.out.substr(0, result.out.find("adapter at bus 0, device 04"));
    const std::string second = result.out.substr(first.size());
    EXPECT_TRUE(contains(first, "MAC address (words 0-2): 024858000007"));
    EXPECT_TRUE(contains(first, "PWA number (words 8-9): 731001-004"));
    EXPECT_TRUE(contains(first, "boot ROM enabled, wake-on-LAN enabled"));
    EXPECT_TRUE(contains(first, ", good"));
    EXPECT_TRUE(contains(second, "boot ROM disabled, wake-on-LAN disabled"));
    EXPECT_TRUE(contains(second, "setup menu disabled, title message enabled, protocol option selection disabled"));
    EXPECT_TRUE(contains(second, "checksum (word 0xFF)"));
    EXPECT_TRUE(contains(second, ", BAD"));
    // The file is only read.
    EXPECT_EQ(json::parse(sim.dir().read("machine.json")), machine);
}

TEST(ReportTest, CountsAccessesAndFindsNoViolationsInTheUtilitysTraffic) {
    SimRunner sim;
    const ProcessResult result = sim.run_raw({"--report", "--", "-ALL"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(contains(result.err, "virtual time: "));
    EXPECT_TRUE(contains(result.err, "stray accesses (DMA controller ports, interrupt table): 0\n"));
    EXPECT_TRUE(contains(result.err, "adapter 1 (bus 0, device 0B): "));
    EXPECT_TRUE(contains(result.err, "adapter 2 (bus 1, device 05): "));
    EXPECT_FALSE(contains(result.err, "timing violations: 1"));
    size_t clean = 0;
    for (size_t at = result.err.find("timing violations: 0\n"); at != std::string::npos;
         at = result.err.find("timing violations: 0\n", at + 1)) {
        ++clean;
    }
    EXPECT_EQ(clean, 2u);
}

TEST(DumpFileTest, AVirtualCardFromADumpFile) {
    SimRunner sim;
    std::vector<uint16_t> words = valid_image(64, 0x42);
    std::string dump;
    for (size_t i = 0; i < words.size(); ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X ", words[i]);
        dump += word;
        if (i % 8 == 7) dump += "\r\n";
    }
    sim.dir().write("CARD.EEP", dump);
    json machine = machine_json();
    json adapter = adapter_function(0, 3, 0, valid_image(64));
    adapter["eeprom"].erase("words");
    adapter["eeprom"]["dump_file"] = "CARD.EEP";
    machine["functions"].push_back(adapter);
    const ProcessResult result = sim.run(machine, {});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "024858000042"));
    // Written back inline; the dump file itself stays as it was.
    EXPECT_EQ(eeprom_words(sim.machine(), 0), words);
    EXPECT_FALSE(sim.machine()["functions"][0]["eeprom"].contains("dump_file"));
    EXPECT_EQ(sim.dir().read("CARD.EEP"), dump);
}

}  // namespace

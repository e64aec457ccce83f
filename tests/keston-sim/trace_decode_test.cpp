// A --trace waveform decoded by sigrok's own Microwire and 93xx decoders: an
// independent check that what the utility drives is real Microwire, and that
// the words on the wire are the ones it read and wrote.
#include <gtest/gtest.h>

#include <sstream>

#include "machine_json.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

bool have_sigrok() { return run_process("/bin/sh", {"-c", "command -v sigrok-cli"}).exit_code == 0; }

// "Read word 0x0008 = 0x7310" and the like, one per decoded command.
std::vector<std::string> decode(const std::string& vcd, int adapter, int address_bits) {
    const std::string n = std::to_string(adapter);
    const std::string decoders = "microwire:cs=CS" + n + ":sk=SK" + n + ":si=DI" + n + ":so=DO" + n +
                                 ",eeprom93xx:addresssize=" + std::to_string(address_bits) + ":wordsize=16";
    const ProcessResult result =
        run_process("/usr/bin/sigrok-cli", {"-i", vcd, "-I", "vcd", "-P", decoders, "-A", "eeprom93xx"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> commands;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string text = line.substr(line.find(": ") + 2);
        if (text.rfind("Address: ", 0) == 0) {
            commands.back() += " " + text.substr(9);
        } else if (text.rfind("Data: ", 0) == 0) {
            commands.back() += " = " + text.substr(6);
        } else {
            commands.push_back(text);
        }
    }
    return commands;
}

std::string read_of(int address, uint16_t word) {
    char text[64];
    std::snprintf(text, sizeof text, "Read word 0x%04x = 0x%04x", address, word);
    return text;
}

TEST(TraceDecodeTest, DiscoveryReadsDecodeToTheWordsTheTableShows) {
    if (!have_sigrok()) GTEST_SKIP() << "sigrok-cli is not installed";
    SimRunner sim;
    const std::vector<uint16_t> small = valid_image(64, 1), large = valid_image(256, 2);
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, small, 0xE000));
    machine["functions"].push_back(adapter_function(0, 4, 0, large, 0xD000));
    sim.dir().write("machine.json", machine.dump());
    const ProcessResult run = sim.run_raw({"--machine", "machine.json", "--trace", "run.vcd"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const struct {
        int adapter, bits;
        const std::vector<uint16_t>& words;
    } parts[] = {{1, 6, small}, {2, 8, large}};
    for (const auto& part : parts) {
        const int last = static_cast<int>(part.words.size()) - 1;
        // The size probe is a READ of word 0. A part that takes 8 address
        // bits has its halves compared, word 0 with word 128 first, which
        // differ here. Then the checksum word, the MAC address and the board
        // number, one READ each.
        std::vector<std::string> expected = {read_of(0, part.words[0])};
        if (part.bits == 8) expected.insert(expected.end(), {read_of(0, part.words[0]), read_of(128, part.words[128])});
        expected.insert(expected.end(),
                        {read_of(last, part.words[last]), read_of(0, part.words[0]), read_of(1, part.words[1]),
                         read_of(2, part.words[2]), read_of(8, part.words[8]), read_of(9, part.words[9])});
        EXPECT_EQ(decode(sim.dir().file("run.vcd"), part.adapter, part.bits), expected) << "adapter " << part.adapter;
    }
}

TEST(TraceDecodeTest, WordWriteDecodesAsEnableEraseWriteDisableAndTheChecksum) {
    if (!have_sigrok()) GTEST_SKIP() << "sigrok-cli is not installed";
    SimRunner sim;
    std::vector<uint16_t> words = valid_image(64, 1);
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, words, 0xE000));
    sim.dir().write("machine.json", machine.dump());
    const ProcessResult run =
        sim.run_raw({"--machine", "machine.json", "--trace", "run.vcd", "--", "-NIC=1", "-WW", "0x10", "0xBEEF"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<uint16_t> after = eeprom_words(sim.machine(), 0);
    ASSERT_EQ(after[0x10], 0xBEEF);
    std::vector<std::string> commands = decode(sim.dir().file("run.vcd"), 1, 6);
    // Discovery's seven reads come first; then the word write with its
    // read-back, the checksum computed from all 64 words, the checksum
    // written, and the word read back once more.
    ASSERT_GT(commands.size(), 7u);
    commands.erase(commands.begin(), commands.begin() + 7);
    std::vector<std::string> expected = {"Write enable", "Erase word 0x0010", "Write word 0x0010 = 0xbeef",
                                         "Write disable", read_of(0x10, 0xBEEF)};
    for (int i = 0; i < 64; ++i) expected.push_back(read_of(i, i == 0x10 ? 0xBEEF : words[static_cast<size_t>(i)]));
    char checksum[40];
    std::snprintf(checksum, sizeof checksum, "Write word 0x003f = 0x%04x", after[63]);
    const std::vector<std::string> checksum_write = {"Write enable",  "Erase word 0x003f",    checksum,
                                                     "Write disable", read_of(63, after[63]), read_of(0x10, 0xBEEF)};
    expected.insert(expected.end(), checksum_write.begin(), checksum_write.end());
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(word_sum(after), 0xBABA);
}

}  // namespace

// The waveform trace: what it writes reads back as sampled, and a logic-analyser
// decoder finds the commands, addresses and words in it.
#include "sim/eeprom93/vcd_trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/eeprom93/eeprom93.h"
#include "sim/eeprom93/vcd_reader.h"
#include "wire_host.h"

namespace {

constexpr uint16_t BASE = 0x3000;

std::string temp_path(const std::string& name) { return ::testing::TempDir() + "sim_eeprom_" + name; }

// The level of one signal at time_ns, replayed from the changes.
bool level_at(const VcdCapture& capture, int signal, uint64_t time_ns) {
    // A signal with no change yet counts as low. Changes must be in time order, because the scan
    // stops at the first later one. A change exactly at time_ns still counts, and of several at
    // that time the last wins.
    bool level = false;
    for (const VcdChange& change : capture.changes) {
        if (change.time_ns > time_ns) break;
        if (change.signal == signal) level = change.level;
    }
    return level;
}

struct Sample {
    uint64_t time_ns;
    // In the order vcd_sample takes them: CS, SK, DI, DO.
    bool pins[VCD_SIGNALS];
};

TEST(VcdTrace, ReadsBackAsSampledWithOnlyChanges) {
    const std::string path = temp_path("roundtrip.vcd");
    VcdTrace trace;
    ASSERT_TRUE(vcd_open(trace, path.c_str(), 2));
    const Sample samples[] = {
        {100, {true, false, false, true}},  {150, {true, false, false, true}},  // no change: nothing written
        {200, {true, true, true, true}},    {300, {true, false, true, false}},
        {300, {true, false, false, false}}, {250, {false, false, false, true}},  // late: written at 300
    };
    // Chip index 1 is the second adapter, so these levels come back as CS2 to DO2 while the first
    // adapter keeps its power-up levels.
    for (const Sample& s : samples) vcd_sample(trace, 1, s.time_ns, s.pins[0], s.pins[1], s.pins[2], s.pins[3]);
    vcd_sample(trace, 5, 400, true, true, true, true);  // no such adapter: ignored
    vcd_close(trace);
    vcd_close(trace);  // closing twice is harmless

    VcdCapture capture;
    std::string error;
    ASSERT_TRUE(vcd_read(path.c_str(), capture, error)) << error;
    EXPECT_EQ(capture.timescale_ps, 1000u);
    const char* names[] = {"CS1", "SK1", "DI1", "DO1", "CS2", "SK2", "DI2", "DO2"};
    ASSERT_EQ(capture.signals.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(capture.signals[i].name, names[i]);
        EXPECT_EQ(capture.signals[i].scope, i < 4 ? "adapter1" : "adapter2");
    }
    std::vector<bool> last(8, false);
    std::vector<bool> seen(8, false);
    uint64_t time = 0;
    for (const VcdChange& change : capture.changes) {
        EXPECT_GE(change.time_ns, time);
        time = change.time_ns;
        // The first change of a signal has no earlier level to compare with, so only later ones
        // must differ.
        if (seen[change.signal]) {
            EXPECT_NE(change.level, last[change.signal]) << "a repeated level was written";
        }
        seen[change.signal] = true;
        last[change.signal] = change.level;
    }
    const int cs2 = vcd_find_signal(capture, "CS2"), do2 = vcd_find_signal(capture, "DO2");
    const int di2 = vcd_find_signal(capture, "DI2"), do1 = vcd_find_signal(capture, "DO1");
    EXPECT_FALSE(level_at(capture, cs2, 50));
    EXPECT_TRUE(level_at(capture, do1, 0)) << "DO floats high at power-up";
    // The sample at 200 still holds at 299. Three samples then land on 300, the late one last, and
    // it decides the levels there: CS low, DI low, DO high.
    EXPECT_TRUE(level_at(capture, cs2, 299));
    EXPECT_TRUE(level_at(capture, di2, 299));
    EXPECT_FALSE(level_at(capture, di2, 300));
    EXPECT_FALSE(level_at(capture, cs2, 300)) << "the late sample lands at the last timestamp";
    EXPECT_TRUE(level_at(capture, do2, 300));
    EXPECT_GT(capture.end_ns, 300u) << "a closing timestamp keeps the last levels visible";
}

TEST(VcdTrace, RefusesBadArguments) {
    VcdTrace trace;
    // A trace needs 1 to VCD_MAX_CHIPS chips and a path it can create. After the three refusals it
    // must still count as closed, which the calls below depend on.
    EXPECT_FALSE(vcd_open(trace, temp_path("none.vcd").c_str(), 0));
    EXPECT_FALSE(vcd_open(trace, temp_path("many.vcd").c_str(), VCD_MAX_CHIPS + 1));
    EXPECT_FALSE(vcd_open(trace, "/nonexistent-directory/trace.vcd", 1));
    vcd_sample(trace, 0, 10, true, true, true, true);  // on a closed trace: nothing happens
    vcd_close(trace);
}

TEST(VcdReader, ConvertsTheFileTimescale) {
    const std::string path = temp_path("timescale.vcd");
    // Times count in units of 10 ns, so #25 is 250 ns and #40 is 400 ns. The three kept changes
    // are 0!, 1! and z!; the b values belong to the four-bit BUS and are dropped with it.
    std::ofstream(path) << "$timescale 10 ns $end\n$scope module top $end\n$var wire 1 ! CS $end\n"
                           "$var wire 4 \" BUS $end\n$upscope $end\n$enddefinitions $end\n"
                           "#0\n$dumpvars\n0!\nb0000 \"\n$end\n#25 1! b1010 \"\n#40 z!\n";
    VcdCapture capture;
    std::string error;
    ASSERT_TRUE(vcd_read(path.c_str(), capture, error)) << error;
    ASSERT_EQ(capture.signals.size(), 1u) << "only one-bit wires are kept";
    ASSERT_EQ(capture.changes.size(), 3u);
    EXPECT_EQ(capture.changes[1].time_ns, 250u);
    EXPECT_TRUE(capture.changes[1].level);
    EXPECT_EQ(capture.changes[2].time_ns, 400u);
    EXPECT_TRUE(capture.changes[2].level) << "a floating line reads high";
    EXPECT_FALSE(vcd_read(temp_path("missing.vcd").c_str(), capture, error));
    // A femtosecond is finer than the picoseconds timescale_ps counts in, so this file must be
    // refused.
    std::ofstream(path) << "$timescale 1 fs $end\n$enddefinitions $end\n";
    EXPECT_FALSE(vcd_read(path.c_str(), capture, error));
}

// Run a command line and return what it printed, or "" when it could not run.
std::string run_command(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

// The decoder's annotations, one per line, without the "decoder-1: " prefix.
std::vector<std::string> annotations(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Only the first separator is cut, so "decoder-1: Address: 0x0005" keeps "Address:
        // 0x0005". Lines without one are dropped, but an error message containing one stays and
        // makes the comparison fail.
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) lines.push_back(line.substr(colon + 2));
    }
    return lines;
}

TEST(VcdTrace, DecodesWithSigrok) {
    const std::string sigrok = KESTON_SIGROK_CLI;
    if (sigrok.empty()) GTEST_SKIP() << "sigrok-cli is not installed";
    const std::string path = temp_path("sigrok.vcd");
    VcdTrace trace;
    ASSERT_TRUE(vcd_open(trace, path.c_str(), 2));
    Eeprom93 chip;
    init_counting(chip, 64, BASE);
    // Trace index 1 produces CS2 to DO2, the names the decoder command below is given.
    WireHost host(chip, SLOW_TIMING, &trace, 1);
    host.wait(1000);  // CS must rise after the power-up levels to be seen as an edge
    read_word(host, 6, 5);
    ASSERT_TRUE(write_word(host, 6, 9, 0xBEEF));
    read_word(host, 6, 9);
    vcd_close(trace);

    // The microwire decoder turns the four wires into bits and eeprom93xx turns those into
    // commands; addresssize=6 must match the 64-word chip. The -A list lets through only the busy
    // and ready marks of the first and everything from the second, and 2>&1 puts error text into
    // the compared output.
    const std::string command = sigrok + " -i " + path +
                                " -I vcd -P microwire:cs=CS2:sk=SK2:si=DI2:so=DO2,eeprom93xx:addresssize=6"
                                " -A microwire=status-check-busy:status-check-ready,eeprom93xx 2>&1";
    // The first read finds 0x3005, which is BASE + 5. write_word accounts for everything from
    // "Write enable" to "Write disable", with one Busy and Ready pair for its erase and another
    // for its write.
    const std::vector<std::string> expected = {
        "Read word", "Address: 0x0005", "Data: 0x3005", "Write enable",    "Erase word",   "Address: 0x0009",
        "Busy",      "Ready",           "Write word",   "Address: 0x0009", "Data: 0xbeef", "Busy",
        "Ready",     "Write disable",   "Read word",    "Address: 0x0009", "Data: 0xbeef",
    };
    EXPECT_EQ(annotations(run_command(command)), expected) << command;
}

}  // namespace

// The Microwire commands at the pins: frames decoded from the control
// register writes the core makes, as the part would sample them.
#include "eeprom/microwire.h"

#include <gtest/gtest.h>

#include "machine_json.h"
#include "nic/discovery.h"
#include "ops/eeprom_writes.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

constexpr uint32_t IO_BASE = 0xE000;
constexpr uint32_t CONTROL = IO_BASE + 0x0E;

// What DI carried at each rising SK edge of each frame (CS high).
std::vector<std::string> decode_frames(const std::vector<vpc::BusEvent>& log) {
    std::vector<std::string> frames;
    bool cs = false, sk = false;
    for (const vpc::BusEvent& event : log) {
        if (event.kind != vpc::BusEvent::PortWrite || event.address != CONTROL) continue;
        const bool new_cs = event.value & MW_CS, new_sk = event.value & MW_SK, di = event.value & MW_DI;
        if (new_cs && !cs) frames.emplace_back();
        if (new_cs && new_sk && !sk) frames.back() += di ? '1' : '0';
        cs = new_cs;
        sk = new_sk;
    }
    return frames;
}

class MicrowireTest : public SimFixture {
   protected:
    void load_part(int words, const nlohmann::json& faults = nullptr) {
        nlohmann::json adapter = adapter_function(0, 3, 0, valid_image(words), IO_BASE, 0x0007);
        if (!faults.is_null()) adapter["eeprom"]["faults"] = faults;
        nlohmann::json description = machine_json();
        description["functions"].push_back(adapter);
        load(description);
        log.clear();
    }
    const Eeprom93& chip() const { return machine.adapters[0].eeprom; }
};

struct ReadCase {
    int words;
    int16_t size;
    uint16_t address;
    std::string command;  // start bit, opcode, address as sent
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.words << " words, address " << c.address; }

class ReadCommandTest : public MicrowireTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCommandTest, SendsReadAndTheAddressBits) {
    const ReadCase& c = GetParam();
    load_part(c.words);
    uint16_t word = 0;
    eeprom_read_words(EepromTarget{CONTROL, c.size, PROFILE_IO_BYTE, false}, c.address, &word, 1);
    const std::vector<std::string> frames = decode_frames(log);
    ASSERT_GE(frames.size(), 1u);
    EXPECT_EQ(frames[0].substr(0, c.command.size()), c.command);
    // 16 more clocks shift the data word out.
    EXPECT_EQ(frames[0].size(), c.command.size() + 16);
    EXPECT_EQ(word, valid_image(c.words)[c.address % c.words]);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ReadCommandTest,
                         ::testing::Values(ReadCase{64, 64, 5, "110000101"}, ReadCase{64, 64, 63, "110111111"},
                                           ReadCase{64, 64, 64, "110000000"},  // only the low 6 bits go out
                                           ReadCase{64, 64, 65, "110000001"}, ReadCase{256, 256, 0xA5, "11010100101"},
                                           ReadCase{256, 256, 0x1FF, "11011111111"}));

TEST_F(MicrowireTest, CountZeroOnlySelectsAndDeselects) {
    load_part(64);
    eeprom_read_words(EepromTarget{CONTROL, 64, PROFILE_IO_BYTE, false}, 0, nullptr, 0);
    EXPECT_EQ(decode_frames(log), std::vector<std::string>{""});
    EXPECT_FALSE(machine.adapters[0].control_latch & MW_CS);
}

TEST_F(MicrowireTest, SeveralWordsAreSeparateReadCommands) {
    load_part(64);
    uint16_t words[3] = {};
    eeprom_read_words(EepromTarget{CONTROL, 64, PROFILE_IO_BYTE, false}, 8, words, 3);
    const std::vector<std::string> frames = decode_frames(log);
    // The CS pulse after each word opens the next frame; the last one stays empty.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3], "");
    EXPECT_EQ(frames[0].substr(0, 9), "110001000");
    EXPECT_EQ(frames[1].substr(0, 9), "110001001");
    EXPECT_EQ(frames[2].substr(0, 9), "110001010");
    EXPECT_EQ(words[1], valid_image(64)[9]);
}

struct WriteCase {
    int words;
    friend void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.words << " words"; }
    std::string enable, erase, write, disable, read_back;
};

class WriteSequenceTest : public MicrowireTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteSequenceTest, EnablesErasesWritesDisablesAndReadsBack) {
    const WriteCase& c = GetParam();
    load_part(c.words);
    const int16_t size = static_cast<int16_t>(c.words);
    EXPECT_TRUE(eeprom_write_word(EepromTarget{CONTROL, size, PROFILE_IO_BYTE, false}, 5, 0x1234));
    std::vector<std::string> frames = decode_frames(log);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0], c.enable);
    EXPECT_EQ(frames[1], c.erase);
    EXPECT_EQ(frames[2], "") << "ready wait after the erase";
    EXPECT_EQ(frames[3], c.write + "0001001000110100");
    EXPECT_EQ(frames[4], "") << "ready wait after the write";
    EXPECT_EQ(frames[5], c.disable);
    EXPECT_EQ(frames[6].substr(0, c.read_back.size()), c.read_back);
    EXPECT_EQ(frames[7], "") << "CS pulse after the read-back, then deselect";
    EXPECT_EQ(chip().words[5], 0x1234);
    EXPECT_FALSE(chip().ewen) << "the part is write-protected again";
}

INSTANTIATE_TEST_SUITE_P(
    Parts, WriteSequenceTest,
    ::testing::Values(WriteCase{64, "100110000", "111000101", "101000101", "100001111", "110000101"},
                      WriteCase{256, "10011000000", "11100000101", "10100000101", "10000111100", "11000000101"}));

TEST_F(MicrowireTest, WritingTheValueAlreadyThereStillErasesAndWrites) {
    load_part(64);
    const uint16_t value = valid_image(64)[8];
    EXPECT_TRUE(eeprom_write_word(EepromTarget{CONTROL, 64, PROFILE_IO_BYTE, false}, 8, value));
    const std::vector<std::string> frames = decode_frames(log);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[1], "111001000");
    EXPECT_EQ(frames[3].substr(0, 9), "101001000");
}

struct FaultCase {
    const char* name;
    nlohmann::json faults;
    uint16_t address;
    std::string message;
};

class WriteFaultTest : public MicrowireTest, public ::testing::WithParamInterface<FaultCase> {};

// The write as the operations make it, which report the word that failed.
TEST_P(WriteFaultTest, ReportsTheWordAndLeavesThePartDeselectedAndProtected) {
    load_part(64, GetParam().faults);
    testing::internal::CaptureStdout();
    const bool written =
        op_write_eeprom_word(EepromTarget{CONTROL, 64, PROFILE_IO_BYTE, false}, GetParam().address, 0x0000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().message);
    EXPECT_FALSE(written);
    EXPECT_FALSE(machine.adapters[0].control_latch & MW_CS) << "the frame is ended";
    const std::vector<std::string> frames = decode_frames(log);
    ASSERT_FALSE(frames.empty());
    const bool disabled = std::find(frames.begin(), frames.end(), "100001111") != frames.end();
    EXPECT_TRUE(disabled) << "EWDS was sent";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    ::testing::Values(
        FaultCase{"stuck_bits", {{"stuck_bits", {{"0x0A", "0x0800"}}}}, 0x0A, "Error: Writing EEPROM addr 0A failed."},
        FaultCase{"write_protected", {{"write_protected", true}}, 0x08, "Error: Writing EEPROM addr 08 failed."},
        FaultCase{"never_ready", {{"program_never_ends", true}}, 0x3F, "Error: Writing EEPROM addr 3F failed."}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MicrowireTest, TimeoutStopsAfterTheEraseWithoutWriting) {
    load_part(64, {{"program_never_ends", true}});
    testing::internal::CaptureStdout();
    eeprom_write_word(EepromTarget{CONTROL, 64, PROFILE_IO_BYTE, false}, 3, 0xBEEF);
    testing::internal::GetCapturedStdout();
    for (const std::string& frame : decode_frames(log)) EXPECT_NE(frame.substr(0, 3), "101") << "no WRITE was sent";
    // The ready wait gave up after at least 100 + 10000 x 10 timer clocks.
    EXPECT_GE(machine.now_ns, 100100u * 838u);
}

TEST_F(MicrowireTest, SizeDetectionCountsTheAddressBits) {
    const struct {
        int words;
        nlohmann::json faults;
        int16_t size;
    } cases[] = {{64, nullptr, 64}, {128, nullptr, 256}, {256, nullptr, 256}, {64, {{"absent", true}}, 0}};
    for (const auto& c : cases) {
        load_part(c.words, c.faults);
        EXPECT_EQ(eeprom_detect_size(EepromTarget{CONTROL, 0, PROFILE_IO_BYTE, false}), c.size) << c.words << " words";
        EXPECT_FALSE(machine.adapters[0].control_latch & MW_CS);
        if (!c.faults.is_null()) continue;
        // The probe's READ leaves the part's contents alone.
        EXPECT_EQ(std::vector<uint16_t>(chip().words, chip().words + c.words), valid_image(c.words));
    }
}

}  // namespace

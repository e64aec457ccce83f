// The 256-word part's capture keeps only CS and SK of the part (under the names
// SK and DO: the file holds the analyser's probes 0-3, and the part sat on probes
// 1, 3, 4 and 5). Its notes list what the host sent, so DI is put back from that
// list, half-way through each SK low time, and the model runs on the host's real
// clock: sequential read, program commands and ready waits with the clock
// running, exactly as long as the host made them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture_timeline.h"
#include "sim/eeprom93/eeprom93.h"
#include "sim/eeprom93/vcd_reader.h"

namespace {

constexpr const char* CAPTURE_FILE = "m93c66-st.vcd";
// CS and SK of the part; DI and DO are placeholders (the unused probe 0) and DI is rebuilt.
constexpr PinNames ST_PINS = {"SK", "DO", "CS", "CS"};
constexpr uint16_t PATTERN = 0x4242;
constexpr int WORDS = 256;
// Shorter than the shortest ready wait in the capture (about 1.3 ms from CS falling to the end of the wait),
// so that every wait ends on ready as it did on the real part.
constexpr uint64_t PROGRAM_NS = 1'100'000;

// What the host sent in each CS-high frame, from the capture's notes; "" is a ready wait (DI low).
const char* const FRAMES[] = {
    "1 10 00000000",                   // READ word 0
    "1 10 00000000",                   // READ from word 0, four words in one frame
    "1 00 11000000",                   // EWEN
    "1 11 00000000",                   // ERASE word 0
    "",                                // ready wait
    "1 00 10000000",                   // ERAL
    "",                                // ready wait
    "1 01 00000000 0100001001000010",  // WRITE word 0
    "",                                // ready wait
    "1 00 01000000 0100001001000010",  // WRAL
    "",                                // ready wait
    "1 00 00000000",                   // EWDS
};
constexpr int FRAME_COUNT = sizeof(FRAMES) / sizeof(FRAMES[0]);
constexpr int WAIT_FRAMES[] = {4, 6, 8, 10};

std::vector<bool> frame_bits(const char* text) {
    std::vector<bool> bits;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '0' || *c == '1') bits.push_back(*c == '1');
    }
    return bits;
}

// The capture's states with DI set half-way between the previous change and each rising SK edge.
std::vector<PinState> with_di(const std::vector<PinState>& states, int& frames) {
    std::vector<PinState> out;
    std::vector<bool> bits;
    size_t bit = 0;
    frames = 0;
    PinState previous{0, false, false, false, true};
    for (PinState state : states) {
        state.di = previous.di;
        if (state.cs && !previous.cs) {
            bits = frames < FRAME_COUNT ? frame_bits(FRAMES[frames]) : std::vector<bool>{};
            bit = 0;
            ++frames;
        }
        if (!state.cs) state.di = false;
        if (previous.cs && state.cs && state.sk && !previous.sk) {
            const bool di = bit < bits.size() && bits[bit];
            ++bit;
            if (di != previous.di) {
                out.push_back({(previous.time_ns + state.time_ns) / 2, previous.cs, previous.sk, di, previous.dout});
            }
            state.di = di;
        }
        out.push_back(state);
        previous = state;
    }
    return out;
}

// DO at every falling SK edge of each frame, while the part drives it.
struct FrameOutput {
    std::vector<bool> bits;
};

std::vector<FrameOutput> run(Eeprom93& chip, const std::vector<PinState>& states) {
    std::vector<FrameOutput> frames;
    PinState previous{0, false, false, false, true};
    for (const PinState& state : states) {
        if (state.cs && !previous.cs) frames.emplace_back();
        eeprom93_drive(chip, state.time_ns, state.cs, state.sk, state.di);
        if (previous.cs && state.cs && previous.sk && !state.sk && eeprom93_do_driven(chip, state.time_ns)) {
            frames.back().bits.push_back(eeprom93_do_level(chip, state.time_ns));
        }
        previous = state;
    }
    return frames;
}

uint16_t word_at(const std::vector<bool>& bits, size_t first) {
    uint16_t value = 0;
    for (size_t i = 0; i < 16; ++i) value = static_cast<uint16_t>((value << 1) | (bits[first + i] ? 1 : 0));
    return value;
}

TEST(StCaptureReplay, HostClockRunsTheModelThroughEveryCommand) {
    const std::string path = std::string(KESTON_CAPTURES_DIR) + "/" + CAPTURE_FILE;
    ASSERT_TRUE(std::filesystem::exists(path)) << "no capture at " << path;
    VcdCapture capture;
    std::string error;
    ASSERT_TRUE(vcd_read(path.c_str(), capture, error)) << error;
    const std::vector<PinState> captured = capture_states(capture, ST_PINS, error);
    ASSERT_FALSE(captured.empty()) << error;
    int frames = 0;
    const std::vector<PinState> states = with_di(captured, frames);
    ASSERT_EQ(frames, FRAME_COUNT) << "the capture's frames must match its notes";

    Eeprom93Config config = eeprom93_default_config(WORDS);
    config.faults.program_ns = PROGRAM_NS;
    uint16_t words[EEPROM_MAX_WORDS];
    for (int i = 0; i < EEPROM_MAX_WORDS; ++i) words[i] = i < 4 ? PATTERN : 0xFFFF;
    Eeprom93 chip;
    eeprom93_init(chip, config, words);
    const std::vector<FrameOutput> output = run(chip, states);

    // The host clocked exactly a dummy zero and one word, then a dummy zero and four words.
    ASSERT_EQ(output[0].bits.size(), 1u + 16u);
    EXPECT_FALSE(output[0].bits[0]);
    EXPECT_EQ(word_at(output[0].bits, 1), PATTERN);
    ASSERT_EQ(output[1].bits.size(), 1u + 4 * 16u);
    for (size_t w = 0; w < 4; ++w) EXPECT_EQ(word_at(output[1].bits, 1 + 16 * w), PATTERN) << "word " << w;

    for (int wait : WAIT_FRAMES) {
        const std::vector<bool>& bits = output[static_cast<size_t>(wait)].bits;
        ASSERT_GT(bits.size(), 2u) << "frame " << wait << " shows status throughout";
        EXPECT_FALSE(bits.front()) << "busy when the wait begins, frame " << wait;
        EXPECT_TRUE(bits.back()) << "ready when the host stopped waiting, frame " << wait;
    }
    for (int i = 0; i < WORDS; ++i) ASSERT_EQ(chip.words[i], PATTERN) << "word " << i;
    EXPECT_FALSE(chip.ewen);
    EXPECT_EQ(chip.violation_count, 0u) << eeprom93_violation_name(chip.violations[0].kind) << " at "
                                        << chip.violations[0].time_ns;
}

}  // namespace

// The model held against real parts: CS, SK and DI of a logic-analyser capture
// drive the model, with the words the part is seen to hold, and the model's DO
// must match the captured DO wherever the part drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "capture_timeline.h"
#include "param_name.h"
#include "sim/eeprom93/eeprom93.h"
#include "sim/eeprom93/vcd_reader.h"

namespace {

// Checks of DO in a READ: each data bit before the next rise and at its own falling edge, and the dummy
// zero at the falling edge after the last address bit. On a shared data line the host may still drive
// that falling edge (it lets go up to some 250 ns after it), so that check is left out there.
constexpr int CHECKS_PER_WORD = 2 * 16;
constexpr int MISMATCHES_SHOWN = 5;

struct CaptureCase {
    const char* name;
    const char* file;
    PinNames pins;
    int words;
    const char* grade;      // slowest grade whose times the capture meets
    bool shared_data_line;  // the DO probe sits on the host's one data line for DI and DO
};

void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.file; }

// 93lc46b: probes 0-3 are CS, CLK, DI, DO as named; the host joins DI and DO
// through a resistor, so a floating DO follows DI.
// 93lc56b: the file's four signals are probes 0-3, i.e. CS, an unused probe,
// CLK and DI; the part's own DO probe (5) is missing. The host joins DI and DO on
// one line, so the DI probe shows the part's output once the host lets go; as the
// part takes the line over 125 ns after the last address bit's edge, DI moves
// within the slow grade's hold time, which the 3.3 V grade allows.
// atc_93lc56 and st_m93c66: probes 0-3 hold neither DI nor DO of the part (nor,
// under these names, its CS and SK), so the replay skips them until they are
// exported with the right probes.
const CaptureCase CAPTURES[] = {
    {"microchip_93lc46b", "93lc46b-microchip.vcd", {"CS", "SK", "DI", "DO"}, 64, "2.5V", false},
    {"microchip_93lc56b", "93lc56b-microchip.vcd", {"CS", "DI", "DO", "DO"}, 128, "3.3V", true},
    {"atc_93lc56", "93lc56-atc.vcd", {"CS", "SK", "DI", "DO"}, 128, "2.5V", false},
    {"st_m93c66", "m93c66-st.vcd", {"CS", "SK", "DI", "DO"}, 256, "2.5V", false},
};

std::string capture_path(const char* file) { return std::string(KESTON_CAPTURES_DIR) + "/" + file; }

// Shortest command: start bit, opcode and 6 address bits.
constexpr int SHORTEST_FRAME_CLOCKS = 9;

// Whether the pins look like an EEPROM's: a whole frame (CS rising and falling in the capture)
// with at least a command's worth of clocks, and DO moving inside a frame.
bool looks_like_eeprom_pins(const std::vector<PinState>& states) {
    if (states.empty()) return false;
    bool whole_frame = false, do_moves = false, cs_rose = false;
    int clocks = 0;
    PinState previous = states.front();
    for (const PinState& state : states) {
        if (state.cs && !previous.cs) {
            cs_rose = true;
            clocks = 0;
        }
        if (previous.cs && state.cs) {
            clocks += state.sk && !previous.sk ? 1 : 0;
            do_moves = do_moves || state.dout != previous.dout;
        }
        whole_frame = whole_frame || (cs_rose && previous.cs && !state.cs && clocks >= SHORTEST_FRAME_CLOCKS);
        previous = state;
    }
    return whole_frame && do_moves;
}

struct ReplayResult {
    int driven_checks = 0;
    int floating_checks = 0;
    std::vector<std::string> mismatches;
};

// Drives the model with the capture's CS, SK and DI and compares DO just before each rising SK edge and
// at each falling one, well clear of the edges that change it.
class Replayer {
   public:
    Replayer(Eeprom93& chip, bool shared) : chip_(chip), shared_(shared) {}

    void run(const std::vector<PinState>& states) {
        PinState previous{0, false, false, false, true};
        for (const PinState& state : states) {
            const bool in_frame = previous.cs && state.cs;
            if (in_frame && state.sk && !previous.sk) check(state.time_ns, previous.dout, previous.di);
            const bool was_driven = eeprom93_do_driven(chip_, state.time_ns);
            eeprom93_drive(chip_, state.time_ns, state.cs, state.sk, state.di);
            if (!was_driven && eeprom93_do_driven(chip_, state.time_ns)) host_may_drive_ = shared_;
            if (in_frame && !state.sk && previous.sk) {
                check(state.time_ns, state.dout, state.di);
                host_may_drive_ = false;
            }
            previous = state;
        }
    }

    ReplayResult result;

   private:
    void check(uint64_t time_ns, bool captured_do, bool captured_di) {
        if (host_may_drive_) return;
        const bool model = eeprom93_do_level(chip_, time_ns);
        if (eeprom93_do_driven(chip_, time_ns)) {
            ++result.driven_checks;
            if (model != captured_do) mismatch("driven DO", time_ns, model, captured_do);
        } else if (!shared_) {
            // A floating DO shows what the host drives on the other side of its resistor.
            ++result.floating_checks;
            if (captured_do != captured_di)
                mismatch("floating DO (part against DI)", time_ns, captured_di, captured_do);
        }
    }

    void mismatch(const char* what, uint64_t time_ns, bool expected, bool seen) {
        result.mismatches.push_back(std::string(what) + " at " + std::to_string(time_ns) + " ns: expected " +
                                    std::to_string(expected) + ", part shows " + std::to_string(seen));
    }

    Eeprom93& chip_;
    bool shared_;
    // On a shared line the host lets go of it up to some 250 ns after the falling edge of the last
    // address bit, so the dummy zero is not checked at that edge there.
    bool host_may_drive_ = false;
};

std::string violations_text(const Eeprom93& chip) {
    std::ostringstream text;
    for (int kind = 0; kind < Eeprom93Violation::KIND_COUNT; ++kind) {
        if (chip.violations_by_kind[kind] == 0) continue;
        text << " " << eeprom93_violation_name(static_cast<Eeprom93Violation::Kind>(kind)) << ": "
             << chip.violations_by_kind[kind];
    }
    const uint32_t kept = std::min<uint32_t>(chip.violation_count, EEPROM93_MAX_VIOLATIONS);
    for (uint32_t i = 0; i < kept && i < MISMATCHES_SHOWN; ++i) {
        const Eeprom93Violation& v = chip.violations[i];
        text << "\n  at " << v.time_ns << " ns: " << eeprom93_violation_name(v.kind) << " " << v.measured_ns
             << " ns, at least " << v.required_ns << " ns";
    }
    return text.str();
}

class CaptureReplay : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureReplay, ModelDoMatchesThePart) {
    const CaptureCase& c = GetParam();
    const std::string path = capture_path(c.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << "no capture at " << path;
    VcdCapture capture;
    std::string error;
    ASSERT_TRUE(vcd_read(path.c_str(), capture, error)) << error;
    std::vector<PinState> states = capture_states(capture, c.pins, error);
    ASSERT_FALSE(states.empty()) << error;
    if (!looks_like_eeprom_pins(states)) {
        GTEST_SKIP() << c.file << " holds no clocked frames with DO under the names " << c.pins.cs << ", " << c.pins.sk
                     << ", " << c.pins.di << ", " << c.pins.dout;
    }
    // The first CS-high stretch is no frame: the host comes out of reset (CS, then SK, DI and DO rising
    // in one sample) or the capture starts inside it. The replay begins when it ends.
    const auto first_high = std::find_if(states.begin(), states.end(), [](const PinState& s) { return s.cs; });
    states.erase(states.begin(), std::find_if(first_high, states.end(), [](const PinState& s) { return !s.cs; }));

    const int address_bits = c.words == 64 ? 6 : 8;
    const DecodedReads reads = decode_reads(states, address_bits, c.words);
    EXPECT_TRUE(reads.conflicts.empty()) << reads.conflicts.front();
    ASSERT_GT(reads.read_frames, 0);
    uint16_t words[EEPROM_MAX_WORDS];
    for (uint16_t& word : words) word = 0xFFFF;
    for (const auto& [address, value] : reads.words) words[address] = value;

    Eeprom93Config config = eeprom93_default_config(c.words);
    config.grade = eeprom93_find_grade(c.grade);
    Eeprom93 chip;
    eeprom93_init(chip, config, words);
    Replayer replayer(chip, c.shared_data_line);
    replayer.run(states);
    const ReplayResult& result = replayer.result;

    std::string shown;
    for (size_t i = 0; i < result.mismatches.size() && i < MISMATCHES_SHOWN; ++i)
        shown += "\n  " + result.mismatches[i];
    EXPECT_TRUE(result.mismatches.empty()) << result.mismatches.size() << " mismatches:" << shown;
    EXPECT_EQ(result.driven_checks, (c.shared_data_line ? 0 : reads.read_frames) + reads.words_read * CHECKS_PER_WORD)
        << "the model must drive DO from the dummy zero to the end of every READ, and nowhere else";
    EXPECT_EQ(chip.violation_count, 0u) << violations_text(chip);
    std::cout << "[ capture  ] " << c.name << ": " << reads.read_frames << " READ frames, " << reads.words.size()
              << " distinct words, " << result.driven_checks << " driven and " << result.floating_checks
              << " floating DO checks\n";
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureReplay, ::testing::ValuesIn(CAPTURES), param_name<CaptureCase>);

}  // namespace

/*
 * Turns a capture's signal changes into a time-ordered list of pin levels, and recovers from such
 * a list the words a part sent. Decoding cuts the list into CS-high frames, pairs SK rises with
 * the DO level at the next fall, and keeps READ frames only. Results of all frames gather in one
 * DecodedReads, so repeated reads of a word can be compared.
 */
#include "capture_timeline.h"

namespace {

constexpr int WORD_BITS = 16;
constexpr int READ_OPCODE = 0b10;
constexpr int OPCODE_BITS = 2;

// One CS-high stretch: DI at every rising SK edge, DO at the falling edge after it.
struct Frame {
    std::vector<bool> di_at_rise;
    std::vector<bool> do_after_rise;
};

std::vector<Frame> split_frames(const std::vector<PinState>& states) {
    std::vector<Frame> frames;
    PinState previous{0, false, false, false, true};
    for (const PinState& state : states) {
        if (state.cs && !previous.cs) frames.emplace_back();
        if (state.cs && !frames.empty()) {
            Frame& frame = frames.back();
            if (state.sk && !previous.sk) frame.di_at_rise.push_back(state.di);
            // A fall counts only if a rise in this frame still waits for one. An SK already high
            // when CS rises thus adds no bit, and both lists keep the same index per clock.
            if (!state.sk && previous.sk && frame.do_after_rise.size() < frame.di_at_rise.size()) {
                frame.do_after_rise.push_back(state.dout);
            }
        }
        previous = state;
    }
    return frames;
}

int bits_value(const std::vector<bool>& bits, size_t first, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | (bits[first + static_cast<size_t>(i)] ? 1 : 0);
    return value;
}

void decode_frame(const Frame& frame, int address_bits, int words, DecodedReads& out) {
    size_t start = 0;
    while (start < frame.di_at_rise.size() && !frame.di_at_rise[start]) ++start;
    // With start 0 and 6 address bits this is 9: DO entry 8 is the dummy zero, entry 9 the first
    // data bit.
    const size_t data = start + 1 + OPCODE_BITS + static_cast<size_t>(address_bits);
    // The DO list is never longer than the DI list, so this also guards the opcode and address
    // reads below and drops frames without a start bit.
    if (data > frame.do_after_rise.size()) return;
    if (bits_value(frame.di_at_rise, start + 1, OPCODE_BITS) != READ_OPCODE) return;
    // The mask needs a power of two: with 128 words, address 0x85 becomes 5, and word 127 is
    // followed by 0.
    int address = bits_value(frame.di_at_rise, start + 1 + OPCODE_BITS, address_bits) & (words - 1);
    const size_t whole = (frame.do_after_rise.size() - data) / WORD_BITS;
    if (whole > 0) ++out.read_frames;
    for (size_t w = 0; w < whole; ++w, address = (address + 1) & (words - 1)) {
        const auto value = static_cast<uint16_t>(bits_value(frame.do_after_rise, data + w * WORD_BITS, WORD_BITS));
        const auto found = out.words.find(address);
        if (found != out.words.end() && found->second != value) {
            out.conflicts.push_back("word " + std::to_string(address) + " read as " + std::to_string(found->second) +
                                    " and " + std::to_string(value));
        }
        out.words[address] = value;
        ++out.words_read;
    }
}

}  // namespace

std::vector<PinState> capture_states(const VcdCapture& capture, const PinNames& pins, std::string& error) {
    const int index[4] = {vcd_find_signal(capture, pins.cs), vcd_find_signal(capture, pins.sk),
                          vcd_find_signal(capture, pins.di), vcd_find_signal(capture, pins.dout)};
    for (int i : index) {
        if (i < 0) {
            error = "capture lacks one of the signals";
            return {};
        }
    }
    std::vector<PinState> states;
    bool level[4] = {false, false, false, true};
    for (size_t i = 0; i < capture.changes.size(); ++i) {
        const VcdChange& change = capture.changes[i];
        // No early exit, as two pins may share one signal and both must follow it.
        for (int pin = 0; pin < 4; ++pin) {
            if (change.signal == index[pin]) level[pin] = change.level;
        }
        // Changes with one timestamp make one state, so pins that move together show no false
        // order of edges.
        const bool last_at_time = i + 1 == capture.changes.size() || capture.changes[i + 1].time_ns != change.time_ns;
        if (last_at_time) states.push_back({change.time_ns, level[0], level[1], level[2], level[3]});
    }
    return states;
}

DecodedReads decode_reads(const std::vector<PinState>& states, int address_bits, int words) {
    DecodedReads out;
    for (const Frame& frame : split_frames(states)) decode_frame(frame, address_bits, words, out);
    return out;
}

// Pin levels of a logic-analyser capture of an EEPROM, as a list of states, and
// the READ frames the capture shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/eeprom93/vcd_reader.h"

// The capture's names for the part's pins. Several captures name their probes
// after the wrong pins, and some hosts join DI and DO on one data line.
struct PinNames {
    const char* cs;
    const char* sk;
    const char* di;
    const char* dout;
};

// The levels of all four pins after every change at time_ns.
struct PinState {
    uint64_t time_ns;
    bool cs, sk, di, dout;
};

// States in time order, one per timestamp; empty with a message in error when a pin is missing.
std::vector<PinState> capture_states(const VcdCapture& capture, const PinNames& pins, std::string& error);

// The words the part answered with in complete READ frames, bits taken from DO at
// the falling SK edge after the rising edge that put them out. A word that reads
// differently in two frames is reported in conflicts.
struct DecodedReads {
    std::map<int, uint16_t> words;
    int read_frames = 0;  // READ frames with at least one whole word
    int words_read = 0;   // whole words in them
    std::vector<std::string> conflicts;
};
DecodedReads decode_reads(const std::vector<PinState>& states, int address_bits, int words);

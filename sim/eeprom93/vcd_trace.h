// Waveform trace of the EEPROM pins of up to VCD_MAX_CHIPS adapters, written as a
// Value Change Dump with virtual time in ns. One scope per adapter ("adapter1",
// ...) holding CS1, SK1, DI1, DO1 and so on; the adapter number is part of each
// signal name because some importers drop the scope and would merge equal names.
#pragma once

#include <cstdint>
#include <cstdio>

// Adapters one trace can hold.
constexpr int VCD_MAX_CHIPS = 16;
// Signals per adapter: CS, SK, DI, DO.
constexpr int VCD_SIGNALS = 4;

// An open trace file and the last level written for every signal.
struct VcdTrace {
    std::FILE* file;                          // the trace, or nullptr when closed
    int chips;                                // adapters in the trace
    uint64_t time_ns;                         // time of the last timestamp written
    bool levels[VCD_MAX_CHIPS][VCD_SIGNALS];  // last level written per adapter and signal
};

// Create the trace at path for chips adapters (1 to VCD_MAX_CHIPS) and write the
// header and the power-up levels (CS, SK, DI low; DO floating high) at time 0.
// False when the file cannot be created or chips is out of range.
bool vcd_open(VcdTrace& trace, const char* path, int chips);

// Record the pins of one adapter (0-based) at now_ns; only changes are written.
// Times earlier than the last timestamp are written at that timestamp.
void vcd_sample(VcdTrace& trace, int chip, uint64_t now_ns, bool cs, bool sk, bool di, bool do_);

// Write a closing timestamp shortly after the last change (so that viewers and
// importers show the last levels) and close the file. Safe on a closed trace.
// False when any of the trace could not be written.
bool vcd_close(VcdTrace& trace);

// Reader for Value Change Dumps of one-bit signals, such as logic-analyser
// captures of EEPROM pins or traces written by vcd_trace. Times are converted
// to ns from the file's own timescale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One declared signal.
struct VcdSignal {
    std::string scope;  // innermost enclosing scope, "" at top level
    std::string name;   // reference name, e.g. "CS"
    std::string id;     // identifier code used in the value changes
};

// One value change. A floating ('z') or unknown ('x') value reads high, as an
// undriven line with a pull-up does.
struct VcdChange {
    uint64_t time_ns;  // when the change happened
    int signal;        // index into VcdCapture::signals
    bool level;        // the new level
};

// A whole file: its signals and their changes in time order.
struct VcdCapture {
    uint64_t timescale_ps;           // one time unit of the file, in ps
    std::vector<VcdSignal> signals;  // in declaration order
    std::vector<VcdChange> changes;  // in file order (times never decrease)
    uint64_t end_ns;                 // last timestamp of the file
};

// Read the file at path into capture. False with a message in error when the
// file cannot be read or is not a dump this reader understands.
bool vcd_read(const char* path, VcdCapture& capture, std::string& error);

// Index of the first signal called name, or -1.
int vcd_find_signal(const VcdCapture& capture, const std::string& name);

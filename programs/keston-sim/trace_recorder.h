// --trace: every EEPROM's CS, SK, DI and DO as a VCD waveform on the virtual
// clock, fed by the machine's control-register observer.
#pragma once

#include <string>

#include "sim/eeprom93/vcd_trace.h"
#include "sim/vpc/machine.h"

namespace vpc {

struct TraceRecorder {
    bool open = false;
    VcdTrace vcd;
};

bool trace_open(TraceRecorder& recorder, const std::string& path, Machine& machine);
// False when the trace could not be written in full.
bool trace_close(TraceRecorder& recorder);

}  // namespace vpc

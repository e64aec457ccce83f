// "--capture FILE": a run that shows what a run without arguments shows,
// writes nothing to any adapter, and keeps the PC it ran on in FILE as a
// machine file (formats/machine_file.h), so that runs can be rehearsed on
// the virtual PC and a problem reported with the PC attached.
//
// The utility's own switches start with "-" or "/" and never take a word
// that starts with "--", so "--capture" stands for none of them wherever it
// is on the line, and taking it out changes how no command line parses.
#pragma once

#include <stdint.h>

constexpr const char* CAPTURE_SWITCH = "--CAPTURE";  // any letter case

struct CaptureRequest {
    bool wanted;       // "--capture" is on the line
    bool well_formed;  // followed by a file name and nothing else beside it
    const char* file;
};

// Looks for "--capture" among the arguments (argv[0], the program name,
// excluded). Changes nothing.
CaptureRequest capture_request(int argc, char* const* argv);

// Before discovery switches the adapters on: notes each adapter's command
// register as the PC had it.
void capture_before_discovery();

// After the table (or the "no adapter" message): writes FILE and prints
// what became of it. Returns the run's exit code: `run_result` when FILE was
// written, the bad-parameter code for a malformed request, the file-problem
// code when FILE exists or cannot be written whole (it is then not there).
uint16_t capture_finish(const CaptureRequest& request, uint8_t adapter_count, uint16_t run_result);

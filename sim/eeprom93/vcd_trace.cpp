// Value Change Dump writer for the EEPROM pins.
#include "sim/eeprom93/vcd_trace.h"

namespace {

// The order must match the levels array built in vcd_sample and the index SIGNAL_DO, since a
// signal is known only by its position.
constexpr const char* SIGNAL_NAMES[VCD_SIGNALS] = {"CS", "SK", "DI", "DO"};
constexpr int SIGNAL_DO = 3;
// First printable identifier character; each signal gets one character.
constexpr char FIRST_ID = '!';
// How long the last levels stay visible after the last change.
constexpr uint64_t TAIL_NS = 1000;

// The one-character identifier of a signal.
char signal_id(int chip, int signal) { return static_cast<char>(FIRST_ID + chip * VCD_SIGNALS + signal); }

// Declarations: one scope per adapter with its four wires.
void write_header(VcdTrace& trace) {
    std::fprintf(trace.file, "$version keston-sim EEPROM trace $end\n$timescale 1 ns $end\n");
    for (int chip = 0; chip < trace.chips; ++chip) {
        std::fprintf(trace.file, "$scope module adapter%d $end\n", chip + 1);
        for (int signal = 0; signal < VCD_SIGNALS; ++signal) {
            // Names and scopes count adapters from 1 while the identifier uses the zero-based
            // chip: chip 1, signal 3 is declared as DO2 with the character '!' + 1 * 4 + 3 = '('.
            std::fprintf(trace.file, "$var wire 1 %c %s%d $end\n", signal_id(chip, signal), SIGNAL_NAMES[signal],
                         chip + 1);
        }
        std::fprintf(trace.file, "$upscope $end\n");
    }
    std::fprintf(trace.file, "$enddefinitions $end\n");
}

// A freshly powered chip: nothing selected, DO floating high.
void write_power_up(VcdTrace& trace) {
    std::fprintf(trace.file, "#0\n$dumpvars\n");
    for (int chip = 0; chip < trace.chips; ++chip) {
        for (int signal = 0; signal < VCD_SIGNALS; ++signal) {
            // These levels are also the baseline that vcd_sample compares its first sample
            // against.
            trace.levels[chip][signal] = signal == SIGNAL_DO;
            std::fprintf(trace.file, "%c%c\n", trace.levels[chip][signal] ? '1' : '0', signal_id(chip, signal));
        }
    }
    std::fprintf(trace.file, "$end\n");
    trace.time_ns = 0;
}

}  // namespace

bool vcd_open(VcdTrace& trace, const char* path, int chips) {
    // Resetting first leaves no file after a failed open, which turns vcd_sample and vcd_close
    // into no-ops. A trace that is still open must be closed before this, or its handle is lost.
    trace = VcdTrace{};
    if (chips < 1 || chips > VCD_MAX_CHIPS) return false;
    trace.file = std::fopen(path, "w");
    if (trace.file == nullptr) return false;
    trace.chips = chips;
    write_header(trace);
    write_power_up(trace);
    return true;
}

void vcd_sample(VcdTrace& trace, int chip, uint64_t now_ns, bool cs, bool sk, bool di, bool do_) {
    if (trace.file == nullptr || chip < 0 || chip >= trace.chips) return;
    const bool levels[VCD_SIGNALS] = {cs, sk, di, do_};
    bool stamped = false;
    for (int signal = 0; signal < VCD_SIGNALS; ++signal) {
        if (levels[signal] == trace.levels[chip][signal]) continue;
        // Changes at one time share a stamp, even across chips. A sample older than the last stamp
        // is written under that stamp, so with time_ns at 500 a change at 480 appears at #500 and
        // file times never decrease.
        if (!stamped && now_ns > trace.time_ns) {
            std::fprintf(trace.file, "#%llu\n", static_cast<unsigned long long>(now_ns));
            trace.time_ns = now_ns;
        }
        stamped = true;
        trace.levels[chip][signal] = levels[signal];
        std::fprintf(trace.file, "%c%c\n", levels[signal] ? '1' : '0', signal_id(chip, signal));
    }
}

bool vcd_close(VcdTrace& trace) {
    if (trace.file == nullptr) return true;
    std::fprintf(trace.file, "#%llu\n", static_cast<unsigned long long>(trace.time_ns + TAIL_NS));
    // The error flag has to be read before fclose ends the stream; fclose can still fail while
    // flushing buffered output, so both results count.
    const bool written = std::ferror(trace.file) == 0;
    const bool closed = std::fclose(trace.file) == 0;
    trace.file = nullptr;
    return written && closed;
}

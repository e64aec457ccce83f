// keston-sim: the utility running on a virtual PC. Its standard output is
// exactly the utility's, its exit status the utility's exit code; its own
// diagnostics go to standard error with exit codes 64 to 78.
#include <cstdio>
#include <string>
#include <vector>

#include "app/run.h"
#include "platforms/hosted/lost_output.h"
#include "platforms/sim/session.h"
#include "programs/keston-sim/changes.h"
#include "programs/keston-sim/inspect.h"
#include "programs/keston-sim/machine_store.h"
#include "programs/keston-sim/report.h"
#include "programs/keston-sim/run_file_clash.h"
#include "programs/keston-sim/sim_options.h"
#include "programs/keston-sim/trace_recorder.h"

namespace {

struct SimRun {
    vpc::SimOptions options;
    vpc::LoadedMachine loaded;
    vpc::TraceRecorder trace;
    vpc::EepromSnapshot before;  // the words as the run found them
};

// Everything that happens when the utility has ended: the exit status is the
// utility's, unless the trace or the machine cannot be written. The machine
// is written back even when the trace failed: the EEPROMs did change.
int finish(SimRun& run, int code) {
    std::fflush(stdout);
    if (!vpc::trace_close(run.trace)) {
        std::fprintf(stderr, "keston-sim: %s: cannot write the trace file\n", run.options.trace_file.c_str());
        code = vpc::EX_CANNOT_CREATE;
    }
    if (run.options.report) vpc::print_report(stderr, run.loaded.machine);
    if (run.options.changes) vpc::print_changes(stderr, run.loaded.machine, run.before);
    if (!run.options.machine_file.empty()) {
        std::string error;
        if (!vpc::store_machine(run.loaded, error)) {
            std::fprintf(stderr, "keston-sim: %s\n", error.c_str());
            return vpc::EX_CANNOT_CREATE;
        }
    }
    return code;
}

int run_utility(SimRun& run) {
    std::vector<std::string> storage = run.options.program_arguments;
    std::vector<char*> argv;
    static char program_name[] = "keston";
    argv.push_back(program_name);
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    run.before = vpc::take_snapshot(run.loaded.machine);
    vpc::session_attach(&run.loaded.machine);
    return hosted_exit_code_after_output("keston-sim", keston_run(static_cast<int>(argv.size() - 1), argv.data()));
}

// keston-sim's own answers (help, version, machine file, inspection) are
// lost when standard output cannot take them: that is no success either.
int own_output_end() { return hosted_exit_code_after_stdio("keston-sim", 0, vpc::EX_IO_ERROR); }

}  // namespace

int main(int argc, char** argv) {
    hosted_prepare_standard_streams();
    static SimRun run;
    if (!vpc::parse_sim_options(argc, argv, run.options)) return vpc::EX_USAGE_ERROR;
    if (run.options.help) {
        vpc::print_sim_help(stdout);
        return own_output_end();
    }
    if (run.options.version) {
        vpc::print_sim_version(stdout);
        return own_output_end();
    }
    if (run.options.print_machine) {
        std::fputs(vpc::default_machine_text().c_str(), stdout);
        return own_output_end();
    }
    std::string error;
    const int load_status = vpc::load_machine(run.options.machine_file, run.loaded, error);
    if (load_status != 0) {
        std::fprintf(stderr, "keston-sim: %s\n", error.c_str());
        return load_status;
    }
    if (run.options.inspect) {
        vpc::print_inspection(stdout, run.loaded.machine);
        return own_output_end();
    }
    // Before anything is written: the trace is created at once, and the run
    // and the write-back would each destroy the other's file.
    const std::string clash = vpc::run_file_clash(run.options, run.loaded);
    if (!clash.empty()) {
        std::fprintf(stderr, "keston-sim: %s\n", clash.c_str());
        return vpc::EX_USAGE_ERROR;
    }
    if (!run.options.trace_file.empty() && !vpc::trace_open(run.trace, run.options.trace_file, run.loaded.machine)) {
        std::fprintf(stderr, "keston-sim: %s: cannot create the trace file\n", run.options.trace_file.c_str());
        return vpc::EX_CANNOT_CREATE;
    }
    return finish(run, run_utility(run));
}

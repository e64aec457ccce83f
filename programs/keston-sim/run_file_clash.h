// keston-sim's own files (the machine file and the trace) kept apart from the
// files the utility's run reads and writes: a trace created over the image
// file destroys it before the run reads it, a machine file that is the
// address log loses the log to the write-back, and so on.
#pragma once

#include <string>

#include "programs/keston-sim/machine_store.h"
#include "programs/keston-sim/sim_options.h"

namespace vpc {

// Empty when neither the machine file nor the trace is one of the files the
// run reads or writes, or one of each other's; otherwise what clashes, for a
// refusal before the run starts. "The same file" is the same file on the disk
// for files that exist, and the same name with letter case ignored (as the
// utility's file names are) for files that are still to be created.
std::string run_file_clash(const SimOptions& options, const LoadedMachine& loaded);

}  // namespace vpc

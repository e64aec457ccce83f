// Loading a machine file and writing the machine's state back into it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sim/vpc/machine.h"

namespace vpc {

struct LoadedMachine {
    std::string path;    // as given; empty: the built-in machine
    std::string target;  // the file itself, with every symbolic link followed
    int lock_fd = -1;    // the machine file, locked from loading to the end of the run
    nlohmann::json description;
    Machine machine;
};

// How long a run waits for another run that holds the machine file (one
// waiting for a key on the help pages, say) before it gives up.
constexpr int MACHINE_HOLD_WAIT_MILLISECONDS = 5000;

// 0, or a keston-sim exit code with `error` naming the file and the problem.
// A machine file is locked until the process ends, so that runs on one file
// take turns and none loses another's changes; a run that still finds it
// locked after `wait_milliseconds` ends with EX_TEMPORARY.
int load_machine(const std::string& path, LoadedMachine& loaded, std::string& error,
                 int wait_milliseconds = MACHINE_HOLD_WAIT_MILLISECONDS);
// The same for a machine file's text already read; `name` goes into errors
// and its folder is where relative dump-file names are taken from.
int machine_from_text(const std::string& text, const std::string& name, LoadedMachine& loaded, std::string& error);
// Writes the state back to the file it came from when the run changed
// anything: a new file next to it, flushed to the disk and renamed over it,
// so that a run killed at any moment leaves the old or the new machine.
// A read-only machine file is left alone (false).
bool store_machine(const LoadedMachine& loaded, std::string& error);
// The folder relative names in the machine file are taken from.
std::string machine_folder(const LoadedMachine& loaded);
std::string default_machine_text();

}  // namespace vpc

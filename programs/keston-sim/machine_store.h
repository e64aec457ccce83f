// Loading a machine file and writing the machine's state back into it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sim/vpc/machine.h"

namespace vpc {

struct LoadedMachine {
    std::string path;  // empty: the built-in machine
    nlohmann::json description;
    Machine machine;
};

// 0, or a keston-sim exit code with `error` naming the file and the problem.
int load_machine(const std::string& path, LoadedMachine& loaded, std::string& error);
// Writes the state back to the file it came from, atomically (a temporary
// file renamed over it), when the run changed anything.
bool store_machine(const LoadedMachine& loaded, std::string& error);
std::string default_machine_text();

}  // namespace vpc

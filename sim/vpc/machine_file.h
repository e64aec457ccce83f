// Machine files: a virtual PC described in JSON (see docs/machine-file.md).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/vpc/machine.h"

namespace vpc {

// A machine file that cannot be used; the message names the problem.
struct MachineFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds a machine from its description. Relative dump-file names are taken
// from `base_directory`. Throws MachineFileError.
Machine machine_from_json(const nlohmann::json& description, const std::string& base_directory);
// The description with what a run can change (command registers, EEPROM
// words) taken from the machine.
nlohmann::json machine_state_to_json(const nlohmann::json& description, const Machine& machine);
// The dump files the description loads EEPROM words from, with relative
// names taken from `base_directory` as machine_from_json takes them.
std::vector<std::string> machine_dump_files(const nlohmann::json& description, const std::string& base_directory);
// The built-in machine: two adapters, a 64-word and a 256-word EEPROM.
nlohmann::json default_machine_json();

}  // namespace vpc

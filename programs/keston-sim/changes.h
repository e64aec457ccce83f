// --changes: after the run, on standard error, every EEPROM word the run
// changed, per adapter: its old and new value and what it holds, in the
// words of --inspect's map. Nothing at all when the run changed no word.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "sim/vpc/machine.h"

namespace vpc {

// Every adapter's EEPROM words as they stand, by adapter index.
struct EepromSnapshot {
    std::vector<std::vector<uint16_t>> words;
};

EepromSnapshot take_snapshot(const Machine& machine);
void print_changes(FILE* out, const Machine& machine, const EepromSnapshot& before);

}  // namespace vpc

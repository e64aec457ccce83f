// The driver's state for one run, from the cleared screen to the exit code.
#pragma once

#include <stdint.h>

#include "cli/options.h"
#include "formats/address_file.h"
#include "nic/adapter.h"

struct RunRecord {
    Options options;
    uint8_t adapter_count;
    uint16_t current_adapter_index;  // 0-based slot being worked on
    AdapterRecord* current_adapter;
    // The first failure of the run (0 while every action succeeded): a later
    // action that succeeds, on this card or the next, must not hide it from
    // a production script.
    uint16_t run_result;
    // The address-file lines the cards of this run took, so that the next
    // card takes the next line.
    AddressTaken address_lines;
};

// Result codes of the switch operations. The driver keeps the last one and
// ends the process with it, so they are the exit codes the operator sees.
#pragma once

#include <stdint.h>

constexpr uint16_t OP_OK = 0;
constexpr uint16_t OP_BAD_PARAMETER = 3;  // a word offset the EEPROM does not have
constexpr uint16_t OP_READ_FAILED = 5;    // the EEPROM never answered with its size
constexpr uint16_t OP_WRITE_FAILED = 6;   // a word did not program or read back as written
constexpr uint16_t OP_FILE_PROBLEM = 8;   // a file cannot be opened, read, created or written

// Result codes of the switch operations. The driver keeps the first failure
// and ends the process with it, so they are exit codes the operator sees
// (base/exit_codes.h says what each means).
#pragma once

#include "base/exit_codes.h"

constexpr uint16_t OP_OK = EXIT_ALL_DONE;
constexpr uint16_t OP_BAD_PARAMETER = EXIT_BAD_PARAMETER;  // a word offset the EEPROM does not have
constexpr uint16_t OP_READ_FAILED = EXIT_READ_FAILED;
constexpr uint16_t OP_WRITE_FAILED = EXIT_WRITE_FAILED;
constexpr uint16_t OP_FILE_PROBLEM = EXIT_FILE_PROBLEM;  // a file cannot be opened, read, created or written

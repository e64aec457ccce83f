// The process exit codes, as the exit-code page lists them. The run ends with
// the result of the last action, so the operations' result codes are these.
#pragma once

#include <stdint.h>

constexpr uint16_t EXIT_ALL_DONE = 0;       // also: no arguments, the exit-code page
constexpr uint16_t EXIT_BAD_PARAMETER = 3;  // a switch or operand not understood; after the help pages
constexpr uint16_t EXIT_READ_FAILED = 5;    // the EEPROM never answered with its size
constexpr uint16_t EXIT_WRITE_FAILED = 6;   // a word did not program or read back as written
constexpr uint16_t EXIT_FILE_PROBLEM = 8;   // a file or MAC text missing, unreadable or unusable
constexpr uint16_t EXIT_NO_ADAPTER = 10;    // no supported adapter (or no way to reach one)

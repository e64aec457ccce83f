// The process exit codes, each with the line the exit-code page gives it.
// The run ends with the result of the last action, so the operations' result
// codes (ops/op_result.h) are these.
#pragma once

#include <stdint.h>

constexpr uint16_t EXIT_ALL_DONE = 0;         // also: no arguments, the exit-code page
constexpr uint16_t EXIT_NO_SUCH_ADAPTER = 2;  // a selected adapter number that no adapter has
constexpr uint16_t EXIT_BAD_PARAMETER = 3;    // a switch or operand not understood; after the help pages
constexpr uint16_t EXIT_READ_FAILED = 5;      // the EEPROM never answered with its size
constexpr uint16_t EXIT_WRITE_FAILED = 6;     // a word did not program or read back as written
constexpr uint16_t EXIT_FILE_PROBLEM = 8;     // a file or MAC text missing, unreadable or unusable
constexpr uint16_t EXIT_NO_ADAPTER = 10;      // no supported adapter (or no way to reach one)

struct ExitCodeLine {
    uint16_t code;
    const char* text;  // as the exit-code page prints it
};

// Every code the page lists, produced or not, in its order.
constexpr ExitCodeLine EXIT_CODE_LINES[] = {
    {EXIT_ALL_DONE, "All EEPROM operations completed successfully."},
    {1, "Operator termination."},
    {EXIT_NO_SUCH_ADAPTER, "Invalid adapter selected."},
    {EXIT_BAD_PARAMETER, "Bad command line parameter."},
    {4, "EEPROM Checksum failed"},
    {EXIT_READ_FAILED, "EEPROM Read operation failed"},
    {EXIT_WRITE_FAILED, "EEPROM Write operation failed"},
    {7, "EEPROM Dump operation failed"},
    {EXIT_FILE_PROBLEM, "Image file is missing or corrupted."},
    {9, "Out of Memory."},
    {EXIT_NO_ADAPTER, "No supported supported PCI network adapters detected."},
};

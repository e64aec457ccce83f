// Saving an adapter's whole EEPROM in a new text file, eight words a line,
// each as four hexadecimal digits and a space. The file is a valid image file.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"

constexpr const char* MSG_DUMP_WRITING = "\n %i  Writing EEPROM image to file...";

// Never replaces a file: OP_FILE_PROBLEM when the name is taken, also by a
// file that appears while the dump runs or by two files that differ only in
// letter case, and when the file cannot be created or written completely
// (what was written is removed again).
uint16_t op_dump_eeprom(const AdapterRecord& record, uint16_t number, const char* file_name);

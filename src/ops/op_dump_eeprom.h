// Saving an adapter's whole EEPROM in a new text file, eight words a line,
// each as four hexadecimal digits and a space. The file is a valid image file.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"

// A dump file is named after the card: the last eight digits of its MAC
// address and ".EEP" ("12345678.EEP").
constexpr int DUMP_NAME_DIGITS = 8;
constexpr const char* DUMP_NAME_EXTENSION = ".EEP";
constexpr int DUMP_NAME_CHARS = 12;

constexpr const char* MSG_DUMP_WRITING = "\n %i  Writing EEPROM image to file...";

// Never replaces a file: OP_FILE_PROBLEM when the name is taken, also by a
// file that appears while the dump runs or by two files that differ only in
// letter case, and when the file cannot be created or written completely
// (what was written is removed again).
// The dump file's name for the card as its record now stands.
void op_dump_file_name(const AdapterRecord& record, char (&name)[DUMP_NAME_CHARS + 1]);

uint16_t op_dump_eeprom(const AdapterRecord& record, uint16_t number, const char* file_name);

// Programming an EEPROM from an image file: every word but the MAC address
// (words 0 to 2), then the checksum word.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"

constexpr const char* MSG_IMAGE_DONE = " %i: Eeprom image (excluding MAC Address) updated successfully.";

// OP_OK when every word was written; OP_WRITE_FAILED when any word, the
// checksum word included, did not program (the success line is then not
// printed); OP_FILE_PROBLEM when the file cannot be opened or read to its
// end, or holds more numbers than an EEPROM has words: nothing is programmed
// then, since half an image can leave a card that no longer starts.
uint16_t op_program_image(AdapterRecord& record, uint16_t number, const char* file_name);

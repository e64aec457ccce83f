#include "ops/op_dump_eeprom.h"

#include "base/fmt.h"
#include "base/out.h"
#include "eeprom/eeprom_parts.h"
#include "eeprom/eeprom_words.h"
#include "formats/mac_text.h"
#include "formats/text_file.h"
#include "ops/file_messages.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

constexpr int WORDS_PER_LINE = 8;

// Too large for the stack of a small machine.
uint16_t words[EEPROM_MAX_WORDS];
TextWriter dump;

}  // namespace

void op_dump_file_name(const AdapterRecord& record, char (&name)[DUMP_NAME_CHARS + 1]) {
    const char* mac = record.mac_text + (MAC_TEXT_DIGITS - DUMP_NAME_DIGITS);
    fmt_format(name, sizeof name, "%c%c%c%c%c%c%c%c%s", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], mac[6], mac[7],
               DUMP_NAME_EXTENSION);
}

uint16_t op_dump_eeprom(const AdapterRecord& record, uint16_t number, const char* file_name) {
    const uint16_t checked = op_check_eeprom(record, number);
    if (checked != OP_OK) return checked;
    const int16_t size = record.eeprom.size < EEPROM_MAX_WORDS ? record.eeprom.size : EEPROM_MAX_WORDS;
    eeprom_read_words(record.eeprom, 0, words, size);
    const int created = file_exists(file_name) ? FILE_EXISTS : text_create(dump, file_name, FILE_NEW_ONLY);
    if (created != FILE_OK) {
        out_printf(created == FILE_EXISTS ? MSG_FILE_EXISTS : MSG_FILE_ACCESS_ERROR, number, file_name);
        return OP_FILE_PROBLEM;
    }
    out_printf(MSG_DUMP_WRITING, number);
    for (int i = 0; i < size; ++i) {
        text_printf(dump, "%04X ", words[i]);
        if (i % WORDS_PER_LINE == WORDS_PER_LINE - 1) text_write(dump, "\n");
    }
    if (text_commit_close_write(dump)) return OP_OK;
    // A dump cut short by a full disk is no record of the card, and left
    // behind it would block the next try and could be programmed back as an
    // image: a dump file is whole or not there.
    file_remove(file_name);
    out_printf(MSG_FILE_ACCESS_ERROR, number, file_name);
    return OP_FILE_PROBLEM;
}

#include "base/out.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_read_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    // A read cannot harm the part, but the word of another offset shown under
    // this one would mislead: refused like a write.
    const uint16_t checked = op_check_word(record, number, offset);
    if (checked != OP_OK) return checked;
    uint16_t word = 0;
    eeprom_read_words(record.eeprom_control_address, record.eeprom_size, offset, &word, 1, record.access_profile);
    out_printf(MSG_WORD, number, offset, word);
    return OP_OK;
}

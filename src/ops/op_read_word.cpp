#include "base/out.h"
#include "eeprom/microwire.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_read_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    // A read cannot harm the part, but the word of another offset shown under
    // this one would mislead: refused like a write.
    const uint16_t checked = op_check_word(record, number, offset);
    if (checked != OP_OK) return checked;
    out_printf(MSG_WORD, number, offset, eeprom_read_word(record.eeprom, offset));
    return OP_OK;
}

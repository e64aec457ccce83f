#include "ops/op_guard.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_write_word(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value, bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    return op_store_word(record, number, offset, value, no_checksum);
}

#include "ops/word_ops.h"

#include "base/out.h"
#include "eeprom/checksum.h"
#include "eeprom/driver_words.h"
#include "eeprom/eeprom_words.h"
#include "ops/eeprom_writes.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

// Some network drivers keep the checksum word themselves and rewrite it after
// every write. Without -NOCHKSUM the run's own update leaves the word as the
// run means it anyway; with it, the operator must learn that the word did not
// stay as it was.
struct ChecksumWatch {
    bool on;
    uint16_t before;
};

ChecksumWatch watch_checksum(const EepromTarget& eeprom, uint16_t offset, bool no_checksum) {
    if (!no_checksum || !eeprom_moved_by_driver(eeprom) || offset == eeprom.size - 1) return {false, 0};
    return {true, eeprom_read_checksum(eeprom)};
}

void tell_if_rewritten(const EepromTarget& eeprom, const ChecksumWatch& watch) {
    if (watch.on && eeprom_read_checksum(eeprom) != watch.before) eeprom_driver_notice(eeprom, DRIVER_REWROTE_CHECKSUM);
}

// Through a driver only what changes in the end is written: a value for the
// checksum word that the update overwrites right after is no change.
bool write_stored_word(const EepromTarget& eeprom, uint16_t offset, uint16_t value, bool no_checksum) {
    if (!no_checksum && offset == eeprom.size - 1 && eeprom_moved_by_driver(eeprom)) return true;
    return op_write_eeprom_word(eeprom, offset, value);
}

}  // namespace

uint16_t op_read_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    // A read cannot harm the part, but the word of another offset shown under
    // this one would mislead: refused like a write.
    const uint16_t checked = op_check_word(record, number, offset);
    if (checked != OP_OK) return checked;
    out_printf(MSG_WORD, number, offset, eeprom_read_word(record.eeprom, offset));
    return OP_OK;
}

uint16_t op_write_word(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value, bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    return op_store_word(record, number, offset, value, no_checksum);
}

uint16_t op_change_bits(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, BitChange change,
                        bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    const uint16_t changed = bits_changed(eeprom_read_word(record.eeprom, offset), mask, change);
    // Written even when nothing changes: the operator asked for a write.
    return op_store_word(record, number, offset, changed, no_checksum);
}

uint16_t op_store_word(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value,
                       bool no_checksum) {
    const ChecksumWatch watch = watch_checksum(record.eeprom, offset, no_checksum);
    bool written = write_stored_word(record.eeprom, offset, value, no_checksum);
    tell_if_rewritten(record.eeprom, watch);
    // What the word must hold in the end: the value, unless it is the
    // checksum word, which the update rewrites.
    uint16_t expected = value;
    if (!no_checksum) {
        out_printf(MSG_UPDATING_CHECKSUM, number);
        uint16_t checksum = 0;
        written = op_update_checksum(record.eeprom, &checksum) && written;
        if (offset == record.eeprom.size - 1) expected = checksum;
        out_text(MSG_DONE);
    }
    // Read after the checksum update, so that the line shows what the part
    // finally holds at this offset.
    const uint16_t read_back = eeprom_read_word(record.eeprom, offset);
    const bool holds = read_back == expected;
    // Every write took, yet the word is not what it must be: said like any
    // other word that did not program, never a failure without a word.
    if (written && !holds) out_printf(MSG_WRITE_FAILED, offset);
    out_printf(MSG_WORD, number, offset, read_back);
    return written && holds ? OP_OK : OP_WRITE_FAILED;
}

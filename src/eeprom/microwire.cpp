#include "eeprom/microwire.h"

#include "eeprom/microwire_bits.h"
#include "platform/timer.h"

namespace {

struct WriteCodes {
    uint16_t enable;
    uint16_t disable;
    int code_bits;
};

WriteCodes write_codes(int16_t size) {
    const int bits = eeprom_address_bits(size);
    const int head_shift = bits - MW_CODE_HEAD_BITS;
    const uint16_t enable = static_cast<uint16_t>(MW_EWEN_HEAD << head_shift);
    const uint16_t disable =
        static_cast<uint16_t>((MW_EWDS_HEAD << head_shift) | (MW_EWDS_FILL << (bits - MW_EWDS_FILL_SHIFT)));
    return {enable, disable, MW_OPCODE_BITS + bits};
}

uint16_t address_mask(int16_t size) { return static_cast<uint16_t>((1u << eeprom_address_bits(size)) - 1); }

// Ends the frame and leaves the part write-protected again: CS low between
// frames, EWDS, then deselect.
void end_write_frame(const EepromTarget& eeprom, const WriteCodes& codes) {
    mw_cs_pulse(eeprom);
    mw_shift_out(eeprom, codes.disable, codes.code_bits);
    mw_deselect(eeprom);
}

// One bit step of the size probe, paced by the processor instead of the timer.
void slow_pause() { cpu_spin(MW_SLOW_STEP_ROUNDS); }

// Clocks out the 16 data bits that follow the probe's READ and drops them.
void drain_data_slowly(const EepromTarget& eeprom) {
    uint32_t reg = reg_read(eeprom.control, eeprom.profile) & ~(MW_DI | MW_DO);
    uint16_t discarded = 0;
    for (int i = 0; i < 16; ++i) {
        discarded = static_cast<uint16_t>(discarded << 1);
        reg |= MW_SK;
        reg_write(eeprom.control, reg, eeprom.profile);
        slow_pause();
        reg = reg_read(eeprom.control, eeprom.profile) & ~MW_DI;
        if (reg & MW_DO) discarded |= 1;
        reg &= ~MW_SK;
        reg_write(eeprom.control, reg, eeprom.profile);
        slow_pause();
    }
    (void)discarded;
}

void mw_read_words(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count) {
    const int bits = eeprom_address_bits(eeprom.size);
    mw_select(eeprom);
    for (int16_t i = 0; i < count; ++i) {
        mw_shift_out(eeprom, MW_READ, MW_OPCODE_BITS);
        mw_shift_out(eeprom, static_cast<uint16_t>((first + i) & address_mask(eeprom.size)), bits);
        words[i] = mw_shift_in16(eeprom);
        mw_cs_pulse(eeprom);
    }
    mw_deselect(eeprom);
}

// Erases, writes and reads back one word.
bool mw_write_word(const EepromTarget& eeprom, uint16_t address, uint16_t value) {
    const WriteCodes codes = write_codes(eeprom.size);
    const int bits = eeprom_address_bits(eeprom.size);
    const uint16_t sent_address = static_cast<uint16_t>(address & address_mask(eeprom.size));

    mw_select(eeprom);
    mw_shift_out(eeprom, codes.enable, codes.code_bits);
    mw_cs_pulse(eeprom);
    mw_shift_out(eeprom, MW_ERASE, MW_OPCODE_BITS);
    mw_shift_out(eeprom, sent_address, bits);
    if (!mw_wait_ready(eeprom)) {
        // The part never came back from the erase: write nothing into a word
        // in an unknown state, but do not leave it write-enabled either.
        end_write_frame(eeprom, codes);
        return false;
    }
    mw_cs_pulse(eeprom);
    mw_shift_out(eeprom, MW_WRITE, MW_OPCODE_BITS);
    mw_shift_out(eeprom, sent_address, bits);
    mw_shift_out(eeprom, value, 16);
    const bool ready = mw_wait_ready(eeprom);
    end_write_frame(eeprom, codes);
    if (!ready) return false;
    uint16_t read_back = 0;
    mw_read_words(eeprom, address, &read_back, 1);
    return read_back == value;
}

// Word after word, each with its own erase, write and read-back.
void mw_write_words(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int16_t count, bool* took) {
    for (int16_t k = 0; k < count; ++k) took[k] = mw_write_word(eeprom, static_cast<uint16_t>(first + k), values[k]);
}

}  // namespace

const EepromWordProvider MICROWIRE_WORDS = {"registers", mw_read_words, mw_write_words};

int16_t eeprom_detect_size(const EepromTarget& eeprom) {
    int16_t size = 1;
    mw_select(eeprom);
    mw_shift_out(eeprom, MW_READ, MW_OPCODE_BITS);
    uint32_t reg = reg_read(eeprom.control, eeprom.profile);
    // After its last address bit the part drives a dummy 0 on DO: the number
    // of zero address bits it took before that gives its size.
    for (;;) {
        size = static_cast<int16_t>(size * 2);
        reg &= ~MW_DI;
        reg_write(eeprom.control, reg, eeprom.profile);
        mw_clock(eeprom);
        reg = reg_read(eeprom.control, eeprom.profile);
        // The widest part answers after its last address bit.
        if (size > (1 << EEPROM_MAX_ADDRESS_BITS)) {
            size = 0;
            break;
        }
        if (!(reg & MW_DO)) break;
    }
    drain_data_slowly(eeprom);
    mw_deselect(eeprom);
    return size;
}

#include "eeprom/microwire.h"

#include "base/out.h"
#include "eeprom/microwire_bits.h"
#include "platform/platform.h"

namespace {

struct WriteCodes {
    uint16_t enable;
    uint16_t disable;
    int code_bits;
};

WriteCodes write_codes(int16_t size) {
    if (eeprom_address_bits(size) == 6) return {MW_EWEN_6BIT, MW_EWDS_6BIT, 9};
    return {MW_EWEN_8BIT, MW_EWDS_8BIT, 11};
}

uint16_t address_mask(int16_t size) { return static_cast<uint16_t>((1u << eeprom_address_bits(size)) - 1); }

// Ends the frame and leaves the part write-protected again: CS low between
// frames, EWDS, then deselect.
void end_write_frame(const MwPort& port, const WriteCodes& codes) {
    mw_cs_pulse(port);
    mw_shift_out(port, codes.disable, codes.code_bits);
    mw_deselect(port);
}

bool report_write_failure(uint16_t address) {
    out_printf("Error: Writing EEPROM addr %02X failed.", address);
    return false;
}

// One bit step of the size probe, paced by the processor instead of the timer.
void slow_pause() { cpu_spin(MW_SLOW_STEP_ROUNDS); }

// Clocks out the 16 data bits that follow the probe's READ and drops them.
void drain_data_slowly(const MwPort& port) {
    uint32_t reg = reg_read(port.control, port.profile) & ~(MW_DI | MW_DO);
    uint16_t discarded = 0;
    for (int i = 0; i < 16; ++i) {
        discarded = static_cast<uint16_t>(discarded << 1);
        reg |= MW_SK;
        reg_write(port.control, reg, port.profile);
        slow_pause();
        reg = reg_read(port.control, port.profile) & ~MW_DI;
        if (reg & MW_DO) discarded |= 1;
        reg &= ~MW_SK;
        reg_write(port.control, reg, port.profile);
        slow_pause();
    }
    (void)discarded;
}

}  // namespace

int eeprom_address_bits(int16_t size) { return size == 64 ? 6 : 8; }

void eeprom_read_words(uint32_t control, int16_t size, uint16_t first, uint16_t* words, int16_t count,
                       AccessProfile profile) {
    const MwPort port{control, profile};
    const int bits = eeprom_address_bits(size);
    mw_select(port);
    for (int16_t i = 0; i < count; ++i) {
        mw_shift_out(port, MW_READ, MW_OPCODE_BITS);
        mw_shift_out(port, static_cast<uint16_t>((first + i) & address_mask(size)), bits);
        words[i] = mw_shift_in16(port);
        mw_cs_pulse(port);
    }
    mw_deselect(port);
}

bool eeprom_write_word(uint32_t control, int16_t size, uint16_t address, uint16_t value, AccessProfile profile) {
    const MwPort port{control, profile};
    const WriteCodes codes = write_codes(size);
    const int bits = eeprom_address_bits(size);
    const uint16_t sent_address = static_cast<uint16_t>(address & address_mask(size));

    mw_select(port);
    mw_shift_out(port, codes.enable, codes.code_bits);
    mw_cs_pulse(port);
    mw_shift_out(port, MW_ERASE, MW_OPCODE_BITS);
    mw_shift_out(port, sent_address, bits);
    if (!mw_wait_ready(port)) {
        // The part never came back from the erase: write nothing into a word
        // in an unknown state, but do not leave it write-enabled either.
        end_write_frame(port, codes);
        return report_write_failure(address);
    }
    mw_cs_pulse(port);
    mw_shift_out(port, MW_WRITE, MW_OPCODE_BITS);
    mw_shift_out(port, sent_address, bits);
    mw_shift_out(port, value, 16);
    const bool ready = mw_wait_ready(port);
    end_write_frame(port, codes);
    if (!ready) return report_write_failure(address);

    uint16_t read_back = 0;
    eeprom_read_words(control, size, address, &read_back, 1, profile);
    if (read_back != value) return report_write_failure(address);
    return true;
}

int16_t eeprom_detect_size(uint32_t control, AccessProfile profile) {
    const MwPort port{control, profile};
    int16_t size = 1;
    mw_select(port);
    mw_shift_out(port, MW_READ, MW_OPCODE_BITS);
    uint32_t reg = reg_read(control, profile);
    // After its last address bit the part drives a dummy 0 on DO: the number
    // of zero address bits it took before that gives its size.
    for (;;) {
        size = static_cast<int16_t>(size * 2);
        reg &= ~MW_DI;
        reg_write(control, reg, profile);
        mw_clock(port);
        reg = reg_read(control, profile);
        if (size > 256) {
            size = 0;
            break;
        }
        if (!(reg & MW_DO)) break;
    }
    drain_data_slowly(port);
    mw_deselect(port);
    return size;
}

/*
 * Drives the serial lines by reading the control register, changing a few bits and writing it
 * back, with timed pauses between edges. A caller opens with mw_select, shifts bits out or in,
 * separates commands with mw_cs_pulse and closes with mw_deselect. The line levels live only in
 * the register.
 */
#include "eeprom/microwire_bits.h"

#include "hw/delay.h"

namespace {

uint32_t mw_read(const EepromTarget& eeprom) { return reg_read(eeprom.control, eeprom.profile); }
void mw_write(const EepromTarget& eeprom, uint32_t value) { reg_write(eeprom.control, value, eeprom.profile); }

}  // namespace

void mw_select(const EepromTarget& eeprom) {
    uint32_t value = mw_read(eeprom);
    value &= ~(MW_SK | MW_DI | MW_DO);
    mw_write(eeprom, value | MW_CS);
}

void mw_clock(const EepromTarget& eeprom) {
    uint32_t value = mw_read(eeprom);
    mw_write(eeprom, value | MW_SK);
    delay_clocks(MW_CLOCK_HALF_CLOCKS);
    value &= ~MW_SK;
    mw_write(eeprom, value);
    delay_clocks(MW_CLOCK_HALF_CLOCKS);
}

void mw_cs_pulse(const EepromTarget& eeprom) {
    uint32_t value = mw_read(eeprom) & ~(MW_CS | MW_SK);
    mw_write(eeprom, value);
    delay_clocks(MW_CS_LOW_CLOCKS);
    mw_write(eeprom, value | MW_CS);
}

void mw_deselect(const EepromTarget& eeprom) {
    const uint32_t value = mw_read(eeprom) & ~(MW_CS | MW_DI);
    mw_write(eeprom, value);
    mw_clock(eeprom);
}

void mw_shift_out(const EepromTarget& eeprom, uint16_t value, int bits) {
    // Highest bit first: value 0x6 with 3 bits goes out as 1, 1, 0.
    for (int bit = bits - 1; bit >= 0; --bit) {
        uint32_t reg = mw_read(eeprom) & ~MW_DI;
        if ((value >> bit) & 1) reg |= MW_DI;
        mw_write(eeprom, reg);
        delay_clocks(MW_DI_SETUP_CLOCKS);
        mw_clock(eeprom);
    }
}

uint16_t mw_shift_in16(const EepromTarget& eeprom) {
    uint32_t reg = mw_read(eeprom);
    uint16_t result = 0;
    for (int i = 0; i < 16; ++i) {
        mw_write(eeprom, reg | MW_SK);
        delay_clocks(MW_READ_HALF_CLOCKS);
        // DO is sampled while SK is still high, before the falling edge below.
        reg = mw_read(eeprom);
        result = static_cast<uint16_t>((result << 1) | ((reg & MW_DO) ? 1 : 0));
        reg &= ~MW_SK;
        mw_write(eeprom, reg);
        delay_clocks(MW_READ_HALF_CLOCKS);
    }
    return result;
}

// The pulse leaves CS high, so the caller still has to end the frame. A part that stays busy costs
// 50 + 100 + 10000 * 10 = 100150 timer clocks of pauses.
bool mw_wait_ready(const EepromTarget& eeprom) {
    mw_cs_pulse(eeprom);
    delay_clocks(MW_READY_FIRST_CLOCKS);
    for (uint16_t poll = 0; poll < MW_READY_POLLS; ++poll) {
        delay_clocks(MW_READY_POLL_CLOCKS);
        if (mw_read(eeprom) & MW_DO) return true;
    }
    return false;
}

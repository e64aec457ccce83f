#include "eeprom/microwire_bits.h"

#include "hw/delay.h"

namespace {

uint32_t mw_read(const EepromTarget& port) { return reg_read(port.control, port.profile); }
void mw_write(const EepromTarget& port, uint32_t value) { reg_write(port.control, value, port.profile); }

}  // namespace

void mw_select(const EepromTarget& port) {
    uint32_t value = mw_read(port);
    value &= ~(MW_SK | MW_DI | MW_DO);
    mw_write(port, value | MW_CS);
}

void mw_clock(const EepromTarget& port) {
    uint32_t value = mw_read(port);
    mw_write(port, value | MW_SK);
    delay_clocks(MW_CLOCK_HALF_CLOCKS);
    value &= ~MW_SK;
    mw_write(port, value);
    delay_clocks(MW_CLOCK_HALF_CLOCKS);
}

void mw_cs_pulse(const EepromTarget& port) {
    uint32_t value = mw_read(port) & ~(MW_CS | MW_SK);
    mw_write(port, value);
    delay_clocks(MW_CS_LOW_CLOCKS);
    mw_write(port, value | MW_CS);
}

void mw_deselect(const EepromTarget& port) {
    const uint32_t value = mw_read(port) & ~(MW_CS | MW_DI);
    mw_write(port, value);
    mw_clock(port);
}

void mw_shift_out(const EepromTarget& port, uint16_t value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) {
        uint32_t reg = mw_read(port) & ~MW_DI;
        if ((value >> bit) & 1) reg |= MW_DI;
        mw_write(port, reg);
        delay_clocks(MW_DI_SETUP_CLOCKS);
        mw_clock(port);
    }
}

uint16_t mw_shift_in16(const EepromTarget& port) {
    uint32_t reg = mw_read(port);
    uint16_t result = 0;
    for (int i = 0; i < 16; ++i) {
        mw_write(port, reg | MW_SK);
        delay_clocks(MW_READ_HALF_CLOCKS);
        reg = mw_read(port);
        result = static_cast<uint16_t>((result << 1) | ((reg & MW_DO) ? 1 : 0));
        reg &= ~MW_SK;
        mw_write(port, reg);
        delay_clocks(MW_READ_HALF_CLOCKS);
    }
    return result;
}

bool mw_wait_ready(const EepromTarget& port) {
    mw_cs_pulse(port);
    delay_clocks(MW_READY_FIRST_CLOCKS);
    for (uint16_t poll = 0; poll < MW_READY_POLLS; ++poll) {
        delay_clocks(MW_READY_POLL_CLOCKS);
        if (mw_read(port) & MW_DO) return true;
    }
    return false;
}

#include "ops/option_toggles.h"

#include "eeprom/checksum.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

constexpr uint16_t WORD_CONFIG = 0x0A;
constexpr uint16_t WORD_BOOT_AGENT = 0x31;

constexpr uint16_t BOOT_ROM_DISABLED = 0x0800;
constexpr uint16_t WOL_ENABLED = 0x0020;
// Word 0x31: a set bit switches the boot agent's option off.
constexpr uint16_t SETUP_MENU_OFF = 0x0001;
constexpr uint16_t TITLE_MESSAGE_OFF = 0x0002;
constexpr uint16_t PROTOCOL_SELECT_OFF = 0x0004;
constexpr uint16_t BOOT_ORDER_OFF = 0x0008;
constexpr uint16_t LEGACY_WAKEUP_OFF = 0x0010;

}  // namespace

const OptionToggle OPTION_TOGGLES[OPTION_TOGGLE_ROWS] = {
    {&Options::boot_rom_disable, "\n %i   Disabling Boot ROM...", WORD_CONFIG, BOOT_ROM_DISABLED, TOGGLE_SET},
    {&Options::boot_rom_enable, "\n %i   Enabling Boot ROM...", WORD_CONFIG, BOOT_ROM_DISABLED, TOGGLE_CLEAR},
    {&Options::wol_disable, "\n %i   Disabling WOL bit...", WORD_CONFIG, WOL_ENABLED, TOGGLE_CLEAR},
    {&Options::wol_enable, "\n %i   Enabling WOL bit...", WORD_CONFIG, WOL_ENABLED, TOGGLE_SET},
    {&Options::setup_menu_enable, "\n %i   Enabling Setup Menu...", WORD_BOOT_AGENT, SETUP_MENU_OFF, TOGGLE_CLEAR},
    {&Options::setup_menu_disable, "\n %i   Disabling Setup Menu...", WORD_BOOT_AGENT, SETUP_MENU_OFF, TOGGLE_SET},
    {&Options::title_message_enable, "\n %i   Enabling Title Message...", WORD_BOOT_AGENT, TITLE_MESSAGE_OFF,
     TOGGLE_CLEAR},
    {&Options::title_message_disable, "\n %i   Disabling Title Message...", WORD_BOOT_AGENT, TITLE_MESSAGE_OFF,
     TOGGLE_SET},
    {&Options::protocol_select_enable, "\n %i   Enabling Protocol Option Selection...", WORD_BOOT_AGENT,
     PROTOCOL_SELECT_OFF, TOGGLE_CLEAR},
    {&Options::protocol_select_disable, "\n %i   Disabling Protocol Option Selection...", WORD_BOOT_AGENT,
     PROTOCOL_SELECT_OFF, TOGGLE_SET},
    {&Options::boot_order_enable, "\n %i   Enabling Boot Order Option Selection...", WORD_BOOT_AGENT, BOOT_ORDER_OFF,
     TOGGLE_CLEAR},
    {&Options::boot_order_disable, "\n %i   Disabling Boot Order Option Selection...", WORD_BOOT_AGENT, BOOT_ORDER_OFF,
     TOGGLE_SET},
    {&Options::legacy_wakeup_enable, "\n %i   Enabling Legacy OS Wakeup Support Option Selection...", WORD_BOOT_AGENT,
     LEGACY_WAKEUP_OFF, TOGGLE_CLEAR},
    {&Options::legacy_wakeup_disable, "\n %i   Disabling Legacy OS Wakeup Support Option Selection...", WORD_BOOT_AGENT,
     LEGACY_WAKEUP_OFF, TOGGLE_SET},
};

uint16_t op_toggle_option(const AdapterRecord& record, uint16_t number, const OptionToggle& row) {
    const uint16_t checked = op_check_word(record, number, row.word);
    if (checked != OP_OK) return checked;
    const EepromTarget eeprom = adapter_eeprom(record);
    uint16_t word = 0;
    eeprom_read_words(eeprom.control, eeprom.size, row.word, &word, 1, eeprom.profile);
    word = row.action == TOGGLE_SET ? static_cast<uint16_t>(word | row.mask) : static_cast<uint16_t>(word & ~row.mask);
    // Written even when unchanged, and the checksum always follows: a toggle
    // also repairs an EEPROM whose checksum word was wrong.
    const bool written = eeprom_write_word(eeprom.control, eeprom.size, row.word, word, eeprom.profile);
    const bool checksum_written = eeprom_update_checksum(eeprom) == OP_OK;
    return written && checksum_written ? OP_OK : OP_WRITE_FAILED;
}

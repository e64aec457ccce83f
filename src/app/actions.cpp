#include "app/actions.h"

#include "base/out.h"
#include "cli/switch_table.h"
#include "eeprom/driver_words.h"
#include "eeprom/eeprom_words.h"
#include "nic/eeprom_map.h"
#include "ops/address_log.h"
#include "ops/address_take.h"
#include "ops/op_result.h"
#include "ops/option_toggles.h"
#include "ops/word_ops.h"

namespace {

constexpr const char* MSG_LIST_IS_LOG_BACKUP = "ERROR: File <%s> is the address log's backup.\n";
constexpr const char* MSG_LOG_ACCESS_ERROR = "ERROR: File <%s> Access Error.\n";
constexpr const char* MSG_LIST_IN_USE = "ERROR: File <%s> is in use by another run.\n";
constexpr const char* MSG_LIST_TEXT_LOST = "ERROR: File <%s> has a CR without LF or text after Ctrl-Z.\n";
constexpr const char* MSG_ADAPTER_NOT_FOUND = "\n %i  ERROR: Adapter not found, EEPROM not accessed.";

uint16_t adapter_number(const RunRecord& run) { return static_cast<uint16_t>(run.current_adapter_index + 1); }

void note_result(RunRecord& run, uint16_t result) {
    if (run.run_result == OP_OK) run.run_result = result;
}

void perform_toggles(RunRecord& run) {
    const uint16_t number = adapter_number(run);
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionSetting setting = run.options.option_bits[bit];
        if (setting == OPTION_UNCHANGED) continue;
        const OptionBit& row = OPTION_BITS[bit];
        out_printf(setting == OPTION_ENABLE ? row.enable_message : row.disable_message, number);
        note_result(run, op_toggle_option(*run.current_adapter, number, row, setting));
        out_text(MSG_DONE);
    }
}

void perform_row(RunRecord& run, const SwitchRow& row) {
    if (row.perform == nullptr || run.options.*row.flag == 0) return;
    note_result(run, row.perform(run.options, *run.current_adapter, adapter_number(run), run.address_lines));
}

// Whether some card of the run takes its address from an address file.
bool takes_from_address_file(const Options& o) {
    if (o.mac_from_command_line == 1) return false;
    if (!(o.image_and_address == 1 && o.address_with_image == 1) && o.address_only != 1) return false;
    for (uint16_t selected : o.selected) {
        if (selected == 1) return true;
    }
    return false;
}

// A network driver takes the MAC address from the EEPROM when it takes the
// card and goes on using that one: after a run that changed the address words
// through the driver, the operator must know that the interface has not.
bool address_words_differ(const AdapterRecord& adapter, const uint8_t* before) {
    uint16_t words[MAC_WORDS];
    eeprom_read_words(adapter.eeprom, WORD_MAC_FIRST, words, MAC_WORDS);
    for (int k = 0; k < MAC_WORDS; ++k) {
        if (words[k] != (before[2 * k] | before[2 * k + 1] << 8)) return true;
    }
    return false;
}

void perform_in_run_order(RunRecord& run) {
    bool toggled = false;
    for (const SwitchRow* row = switch_next_in_run_order(0); row != nullptr;
         row = switch_next_in_run_order(row->run_order)) {
        if (!toggled && row->run_order > RUN_ORDER_OPTION_BITS) {
            perform_toggles(run);
            toggled = true;
        }
        perform_row(run, *row);
    }
    if (!toggled) perform_toggles(run);
}

// A list whose log would lose text is refused before the first card; what
// else a list may lack is told per card, as the card's run reads it.
uint16_t check_list_text(const char* list) {
    if (address_list_check(list, AddressTaken{}) != ADDRESS_LIST_LOSES_TEXT) return OP_OK;
    out_printf(MSG_LIST_TEXT_LOST, list);
    return OP_FILE_PROBLEM;
}

}  // namespace

uint16_t start_actions(const Options& options) {
    if (!takes_from_address_file(options)) return OP_OK;
    const char* list = options.address_operand;
    // The backup is the old log while a new one takes its place; it is
    // removed when it is left beside a log, so it can be no list.
    if (file_same(list, ADDRESS_LOG_BACKUP_NAME)) {
        out_printf(MSG_LIST_IS_LOG_BACKUP, list);
        return OP_FILE_PROBLEM;
    }
    if (!address_log_recover()) {
        out_printf(MSG_LOG_ACCESS_ERROR, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    const int started = address_list_start(list);
    if (started == FILE_BUSY) {
        out_printf(MSG_LIST_IN_USE, list);
        return OP_FILE_PROBLEM;
    }
    if (started != FILE_OK) {
        out_printf(MSG_LOG_ACCESS_ERROR, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    return check_list_text(list);
}

void finish_actions() { address_list_release(); }

void report_missing_adapter(RunRecord& run, uint16_t number) {
    out_printf(MSG_ADAPTER_NOT_FOUND, number);
    note_result(run, EXIT_NO_SUCH_ADAPTER);
}

void perform_actions(RunRecord& run) {
    const AdapterRecord& adapter = *run.current_adapter;
    // As discovery read it: only the actions below change it.
    uint8_t address_before[sizeof adapter.mac_bytes];
    for (size_t i = 0; i < sizeof address_before; ++i) address_before[i] = adapter.mac_bytes[i];
    perform_in_run_order(run);
    if (eeprom_moved_by_driver(adapter.eeprom) && adapter.eeprom.size > 0 &&
        address_words_differ(adapter, address_before)) {
        eeprom_driver_notice(adapter.eeprom, DRIVER_KEEPS_OLD_ADDRESS);
    }
}

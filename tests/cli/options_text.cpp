#include "options_text.h"

#include <vector>

#include "cli/switch_table.h"

namespace {

// The one flag no switch row owns: whether the positional form's address is
// still the run's, printed beside the form's own flag.
constexpr const char* POSITIONAL_SOURCE_NAME = "address_with_image";

void append(std::string& text, const std::string& item) {
    if (!text.empty()) text += ' ';
    text += item;
}

void append_number(std::string& text, const char* name, unsigned value, bool is_flag) {
    if (value == 0) return;
    append(text, (is_flag && value == 1) ? std::string(name) : std::string(name) + "=" + std::to_string(value));
}

// A text field must end inside its array; anything else is reported as such.
void append_text(std::string& text, const char* name, const char (&field)[OPTION_TEXT_CHARS + 1]) {
    std::string value;
    size_t i = 0;
    for (; i < sizeof field && field[i] != '\0'; ++i) value += field[i];
    if (i == sizeof field) {
        append(text, std::string(name) + " NOT TERMINATED");
    } else if (!value.empty()) {
        append(text, std::string(name) + "=\"" + value + "\"");
    }
}

void append_option_bits(std::string& text, const Options& options) {
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionSetting setting = options.option_bits[bit];
        if (setting == OPTION_UNCHANGED) continue;
        append(text, std::string(OPTION_BITS[bit].name) + (setting == OPTION_ENABLE ? "_enable" : "_disable"));
    }
}

// Whether a row earlier in the run order already took an operand's field.
bool listed(const std::vector<const SwitchOperand*>& operands, const SwitchOperand& operand) {
    for (const SwitchOperand* known : operands) {
        if (known->field == operand.field) return true;
    }
    return false;
}

}  // namespace

std::string options_text(const Options& options) {
    std::string text;
    for (int slot = 0; slot < MAX_ADAPTERS; ++slot) {
        const unsigned value = options.selected[slot];
        if (value == 1) append(text, "selected[" + std::to_string(slot) + "]");
        if (value > 1) append(text, "selected[" + std::to_string(slot) + "]=" + std::to_string(value));
    }
    if (options.selected_below_slots != 0) append(text, "selected_below_slots");
    if (options.selected_above_slots != 0) append(text, "selected_above_slots");
    // Flags in the run order of their rows, the option bits at their place,
    // each as "<name>_enable" or "<name>_disable".
    bool toggles_shown = false;
    std::vector<const SwitchOperand*> operands;
    for (const SwitchRow* row = switch_next_in_run_order(0); row != nullptr;
         row = switch_next_in_run_order(row->run_order)) {
        if (!toggles_shown && row->run_order > RUN_ORDER_OPTION_BITS) {
            append_option_bits(text, options);
            toggles_shown = true;
        }
        append_number(text, row->name, options.*row->flag, true);
        if (row == &switch_positional()) append_number(text, POSITIONAL_SOURCE_NAME, options.address_with_image, true);
        for (const SwitchOperand& operand : row->operands) {
            if (operand.field != nullptr && !listed(operands, operand)) operands.push_back(&operand);
        }
    }
    if (!toggles_shown) append_option_bits(text, options);
    for (const SwitchOperand* operand : operands) append_number(text, operand->name, options.*operand->field, false);
    append_text(text, "image_file", options.image_file);
    append_text(text, "address_operand", options.address_operand);
    append_number(text, "mac_from_command_line", options.mac_from_command_line, true);
    return text;
}

/*
 * Prints the EEPROM contents of each PCI function that has an adapter, reading the machine without
 * changing it. An adapter's block goes from decoded fields and option words to the checksum and
 * then a hex dump of all the words. The decoding is left to the map functions, and
 * adapter_location supplies the heading here and in the list of changes.
 */
#include "programs/keston-sim/inspect.h"

#include <cstdint>

#include "eeprom/checksum.h"
#include "programs/keston-sim/eeprom_map_text.h"

namespace vpc {
namespace {

void print_words(FILE* out, const Eeprom93& chip) {
    for (int w = 0; w < chip.config.words; ++w) {
        // Rows hold eight words and start with the number of their first word in hex, so the third
        // row begins with "10:".
        if (w % 8 == 0) std::fprintf(out, "    %02X:", w);
        std::fprintf(out, " %04X", chip.words[w]);
        if (w % 8 == 7) std::fputc('\n', out);
    }
}

void print_adapter(FILE* out, const PciFunction& function, const Adapter& adapter) {
    std::fprintf(out, "%s\n", adapter_location(function).c_str());
    if (!adapter.has_eeprom || adapter.eeprom.config.faults.absent) {
        std::fprintf(out, "  no EEPROM fitted\n\n");
        // Leaving here keeps the code below from decoding words of an EEPROM that is not there.
        return;
    }
    const Eeprom93& chip = adapter.eeprom;
    const uint16_t* w = chip.words;
    const int size = chip.config.words;
    std::fprintf(out, "  EEPROM: %d words\n", size);
    for (int f = 0; f < MAP_FIELD_COUNT; ++f) {
        std::fprintf(out, "  %s: %s\n", map_field_name(MAP_FIELDS[f]).c_str(), MAP_FIELDS[f].value(w).c_str());
    }
    for (int word = 0; word < size; ++word) {
        if (!map_is_option_word(word)) continue;
        std::fprintf(out, "  word 0x%02X = 0x%04X: %s\n", word, w[word], map_option_states(word, w[word]).c_str());
    }
    std::fprintf(out, "  checksum (word 0x%02X): stored 0x%04X, computed 0x%04X, %s\n", size - 1, w[size - 1],
                 checksum_for_image(w, size), map_checksum_verdict(w, size));
    print_words(out, chip);
    std::fputc('\n', out);
}

}  // namespace

std::string adapter_location(const PciFunction& function) {
    char text[64];
    // The bus and function are decimal but the device is two hex digits: device 11 shows as "0B".
    std::snprintf(text, sizeof text, "adapter at bus %u, device %02X, function %u", function.bus, function.device,
                  function.function);
    return text;
}

void print_inspection(FILE* out, const Machine& machine) {
    for (const PciFunction& function : machine.functions) {
        // A negative index marks a function with no adapter, and must be ruled out before it is
        // used as a subscript.
        if (function.adapter >= 0) print_adapter(out, function, machine.adapters[function.adapter]);
    }
}

}  // namespace vpc

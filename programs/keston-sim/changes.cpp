/*
 * Compares the EEPROM words copied before a run with the words the machine holds afterwards, and
 * prints the differences. take_snapshot must be called before the utility runs; print_changes
 * later pairs old and new words by adapter index and gathers the numbers of those that differ into
 * a WordChanges. From there a changed word is shown as part of a multi-word field, as option bits
 * or as plain hex, and the checksum line closes each adapter's block.
 */
#include "programs/keston-sim/changes.h"

#include <string>

#include "eeprom/checksum.h"
#include "programs/keston-sim/eeprom_map_text.h"
#include "programs/keston-sim/inspect.h"

namespace vpc {
namespace {

// One adapter's words before and after the run.
struct WordChanges {
    // Neither pointer owns its words: print_changes points this one into the snapshot and `after`
    // into the chip itself, so both must outlive the struct.
    const uint16_t* before;
    const uint16_t* after;
    int size;
    // Word numbers in ascending order; print_adapter relies on that to show a field only once.
    std::vector<int> changed;
};

// An EEPROM can be configured and still be marked absent by its fault settings, and then it counts
// as having no words.
bool has_words(const Adapter& adapter) { return adapter.has_eeprom && !adapter.eeprom.config.faults.absent; }

void print_word(FILE* out, const char* indent, int word, const WordChanges& c) {
    std::fprintf(out, "%sword 0x%02X: 0x%04X -> 0x%04X\n", indent, word, c.before[word], c.after[word]);
}

// A field of several words once, with each of its words that changed.
void print_field(FILE* out, const MapField& field, const WordChanges& c) {
    std::fprintf(out, "  %s: %s -> %s\n", map_field_name(field).c_str(), field.value(c.before).c_str(),
                 field.value(c.after).c_str());
    for (int word : c.changed) {
        if (word >= field.first && word < field.first + field.count) print_word(out, "    ", word, c);
    }
}

void print_option_word(FILE* out, int word, const WordChanges& c) {
    const uint16_t before = c.before[word];
    const uint16_t after = c.after[word];
    const uint16_t named = map_option_mask(word);
    // XOR leaves a 1 for each bit that differs. With named bits 0x0003, a change from 0x0101 to
    // 0x0302 flips 0x0203: 0x0003 is reported by option name, and the remaining 0x0200 makes the
    // text below add "other bits 0x0100 -> 0x0300".
    const uint16_t flipped = static_cast<uint16_t>(before ^ after);
    std::string what = map_option_changes(word, before, after, static_cast<uint16_t>(flipped & named));
    if (flipped & ~named) {
        char other[64];
        std::snprintf(other, sizeof other, "other bits 0x%04X -> 0x%04X", before & ~named & 0xFFFF,
                      after & ~named & 0xFFFF);
        what += what.empty() ? other : std::string(", ") + other;
    }
    std::fprintf(out, "  word 0x%02X = 0x%04X -> 0x%04X: %s\n", word, before, after, what.c_str());
}

// Also when the run left the checksum word alone: a word changed without
// it (-NOCHKSUM) leaves words that no longer sum as they must.
void print_checksum(FILE* out, const WordChanges& c) {
    const int last = c.size - 1;
    const uint16_t computed = checksum_for_image(c.after, c.size);
    const char* verdict = map_checksum_verdict(c.after, c.size);
    if (c.before[last] != c.after[last]) {
        std::fprintf(out, "  checksum (word 0x%02X): stored 0x%04X -> 0x%04X, computed 0x%04X, %s\n", last,
                     c.before[last], c.after[last], computed, verdict);
    } else {
        std::fprintf(out, "  checksum (word 0x%02X): stored 0x%04X, unchanged, computed 0x%04X, %s\n", last,
                     c.after[last], computed, verdict);
    }
}

void print_adapter(FILE* out, const PciFunction& function, const WordChanges& c) {
    const size_t count = c.changed.size();
    std::fprintf(out, "%s: %zu word%s changed\n", adapter_location(function).c_str(), count, count == 1 ? "" : "s");
    const MapField* shown = nullptr;
    for (int word : c.changed) {
        const MapField* field = map_field_of(word);
        if (field != nullptr) {
            // The words of a field are adjacent and come in ascending order, so remembering the
            // last field is enough: if words 0 and 2 of one field changed, the second finds
            // `shown` already set and prints nothing more.
            if (field != shown) print_field(out, *field, c);
            shown = field;
        } else if (word == c.size - 1) {
            // print_checksum reports this word at the end in any case.
            continue;
        } else if (map_is_option_word(word)) {
            print_option_word(out, word, c);
        } else {
            print_word(out, "  ", word, c);
        }
    }
    print_checksum(out, c);
    std::fputc('\n', out);
}

}  // namespace

EepromSnapshot take_snapshot(const Machine& machine) {
    EepromSnapshot snapshot;
    for (const Adapter& adapter : machine.adapters) {
        const Eeprom93& chip = adapter.eeprom;
        // An adapter without words still gets an empty entry, which keeps the snapshot's indexes
        // equal to the machine's adapter indexes.
        snapshot.words.emplace_back(chip.words, chip.words + (has_words(adapter) ? chip.config.words : 0));
    }
    return snapshot;
}

void print_changes(FILE* out, const Machine& machine, const EepromSnapshot& before) {
    for (const PciFunction& function : machine.functions) {
        if (function.adapter < 0 || !has_words(machine.adapters[function.adapter])) continue;
        const std::vector<uint16_t>& old_words = before.words[function.adapter];
        const Eeprom93& chip = machine.adapters[function.adapter].eeprom;
        WordChanges c{old_words.data(), chip.words, chip.config.words, {}};
        // The comparison below indexes both arrays up to c.size, so a snapshot of another length
        // must not reach it.
        if (static_cast<int>(old_words.size()) != c.size) continue;
        for (int word = 0; word < c.size; ++word) {
            if (c.before[word] != c.after[word]) c.changed.push_back(word);
        }
        if (!c.changed.empty()) print_adapter(out, function, c);
    }
}

}  // namespace vpc

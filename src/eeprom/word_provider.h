// Who moves an EEPROM's words. Everything above the EEPROM functions sees
// words, a size and a checksum word; how the words get into the part and out
// of it is a provider's business: the Microwire protocol through the
// controller's EEPROM control register (eeprom/microwire.h), or the network
// driver of the operating system that has the adapter (eeprom/driver_words.h).
// Each adapter's EepromTarget names its provider, chosen at discovery.
#pragma once

#include <stdint.h>

struct EepromTarget;

struct EepromWordProvider {
    const char* name;  // how diagnostics call it
    // Reads `count` words from `first` into `words`; a word that cannot be
    // read comes back all ones, as from a part that is not there.
    void (*read_words)(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count);
    // Writes `count` words from `first`. took[k] tells whether word first + k
    // was written and reads back as values[k]; a word that fails does not
    // stop the others.
    void (*write_words)(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int16_t count, bool* took);
};

// Serves every target that names no provider: the Microwire protocol.
extern const EepromWordProvider MICROWIRE_WORDS;

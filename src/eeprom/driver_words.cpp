#include "eeprom/driver_words.h"

#include "eeprom/eeprom_parts.h"

namespace {

constexpr uint16_t NOTHING_READ = 0xFFFF;
constexpr uint32_t BYTES_PER_WORD = 2;

// Too large for the stack of a small machine. `held` holds the words as the
// part held them before a write, then as it reads them back after.
uint16_t held[EEPROM_MAX_WORDS];
bool refused[EEPROM_MAX_WORDS];

void driver_read_words(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count) {
    if (count <= 0) return;
    if (driver_eeprom_read(eeprom.handle, first, words, static_cast<uint16_t>(count))) return;
    for (int16_t k = 0; k < count; ++k) words[k] = NOTHING_READ;
}

// One request for the whole run; a driver that takes fewer words a request
// gets them one at a time.
void write_run(int16_t handle, uint16_t first, const uint16_t* values, int count, bool* run_refused) {
    const DriverWriteStatus status = driver_eeprom_write(handle, first, values, static_cast<uint16_t>(count));
    if (status == DRIVER_TOO_MANY_WORDS && count > 1) {
        for (int k = 0; k < count; ++k) {
            run_refused[k] =
                driver_eeprom_write(handle, static_cast<uint16_t>(first + k), &values[k], 1) != DRIVER_WRITTEN;
        }
        return;
    }
    for (int k = 0; k < count; ++k) run_refused[k] = status != DRIVER_WRITTEN;
}

// Writes every run of words that differ from what the part holds; where the
// part could not be read, every word.
void write_changed_runs(int16_t handle, uint16_t first, const uint16_t* values, int count, bool known) {
    int k = 0;
    while (k < count) {
        refused[k] = false;
        if (known && held[k] == values[k]) {
            ++k;
            continue;
        }
        int end = k + 1;
        while (end < count && !(known && held[end] == values[end])) ++end;
        write_run(handle, static_cast<uint16_t>(first + k), values + k, end - k, refused + k);
        k = end;
    }
}

void driver_write_words(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int16_t count, bool* took) {
    if (count <= 0) return;
    const int words = count < EEPROM_MAX_WORDS ? count : EEPROM_MAX_WORDS;
    const bool known = driver_eeprom_read(eeprom.handle, first, held, static_cast<uint16_t>(words));
    write_changed_runs(eeprom.handle, first, values, words, known);
    const bool checked = driver_eeprom_read(eeprom.handle, first, held, static_cast<uint16_t>(words));
    for (int k = 0; k < count; ++k) took[k] = k < words && checked && !refused[k] && held[k] == values[k];
}

// The driver's length as a part the program knows, or 0.
int16_t part_words(uint32_t bytes) {
    if (bytes % BYTES_PER_WORD != 0 || !eeprom_is_part_size(bytes / BYTES_PER_WORD)) return 0;
    return static_cast<int16_t>(bytes / BYTES_PER_WORD);
}

}  // namespace

const EepromWordProvider DRIVER_WORDS = {"driver", driver_read_words, driver_write_words};

bool eeprom_attach_driver(EepromTarget& eeprom, uint16_t bus, uint16_t device, uint16_t function) {
    DriverEeprom found{};
    if (!driver_eeprom_find(bus, device, function, found)) return false;
    eeprom = EepromTarget{};
    eeprom.size = part_words(found.bytes);
    eeprom.provider = &DRIVER_WORDS;
    eeprom.handle = found.handle;
    return true;
}

bool eeprom_moved_by_driver(const EepromTarget& eeprom) { return eeprom.provider == &DRIVER_WORDS; }

uint32_t eeprom_driver_bytes(const EepromTarget& eeprom) {
    return eeprom_moved_by_driver(eeprom) ? driver_eeprom_bytes(eeprom.handle) : 0;
}

void eeprom_driver_notice(const EepromTarget& eeprom, DriverNotice notice) {
    if (eeprom_moved_by_driver(eeprom)) driver_eeprom_notice(eeprom.handle, notice);
}

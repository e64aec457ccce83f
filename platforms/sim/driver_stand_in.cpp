// The network driver of an adapter that the machine file gives one: the words
// move straight between the request and the virtual part, as an operating
// system's driver would move them, and the register block sees no access.
// What the driver does with a write (take, refuse, drop, keep the checksum
// word itself) is the machine file's.
#include <cstdio>

#include "eeprom/checksum.h"
#include "platform/eeprom_driver.h"
#include "platforms/sim/session.h"

namespace {

// A handle is the adapter's index in the machine's list. Null covers a bad index and an adapter
// without a driver alike, so callers need one test.
vpc::Adapter* adapter_of(int16_t handle) {
    vpc::Machine& machine = vpc::session_machine();
    // The sign is tested first, because a negative handle cast to size_t would become a huge
    // index.
    if (handle < 0 || static_cast<size_t>(handle) >= machine.adapters.size()) return nullptr;
    vpc::Adapter& adapter = machine.adapters[static_cast<size_t>(handle)];
    return adapter.driver.present ? &adapter : nullptr;
}

// A missing EEPROM, or one with the absent fault, counts as 0 words, so within() then turns down
// every request.
int part_words(const vpc::Adapter& adapter) {
    return adapter.has_eeprom && !adapter.eeprom.config.faults.absent ? adapter.eeprom.config.words : 0;
}

// The sum is made in int and can't wrap at 16 bits: on a 64-word part, first 60 with count 4
// passes, while first 65535 with count 1 gives 65536 and fails. An empty request fails too.
bool within(const vpc::Adapter& adapter, uint16_t first, uint16_t count) {
    return count > 0 && first + count <= part_words(adapter);
}

// What the driver says: the machine file's length, or the part's.
uint32_t reported_bytes(const vpc::Adapter& adapter) {
    // A negative length means none was set, and the part's words count two bytes each: 64 words
    // give 128. A length of 0 is reported as 0.
    const int64_t reported = adapter.driver.eeprom_bytes;
    return static_cast<uint32_t>(reported >= 0 ? reported : 2 * part_words(adapter));
}

// The way back from a handle to a bus address; the first function that carries the adapter wins.
const vpc::PciFunction* function_of(int16_t handle) {
    for (const vpc::PciFunction& function : vpc::session_machine().functions) {
        if (function.adapter == handle) return &function;
    }
    return nullptr;
}

}  // namespace

// `found` is filled only on success, and its handle is the index that adapter_of checks again on
// each later call.
bool driver_eeprom_find(uint16_t bus, uint16_t device, uint16_t function, DriverEeprom& found) {
    vpc::Machine& machine = vpc::session_machine();
    const vpc::PciFunction* at = vpc::machine_find_function(machine, bus, device, function);
    if (at == nullptr || at->adapter < 0) return false;
    const vpc::Adapter* adapter = adapter_of(static_cast<int16_t>(at->adapter));
    if (adapter == nullptr) return false;
    found.handle = static_cast<int16_t>(at->adapter);
    found.bytes = reported_bytes(*adapter);
    return true;
}

uint32_t driver_eeprom_bytes(int16_t handle) {
    const vpc::Adapter* adapter = adapter_of(handle);
    return adapter == nullptr ? 0 : reported_bytes(*adapter);
}

bool driver_eeprom_read(int16_t handle, uint16_t first, uint16_t* words, uint16_t count) {
    vpc::Adapter* adapter = adapter_of(handle);
    if (adapter == nullptr) return false;
    // Counted before the range check, so requests that fail it are in the number too.
    ++adapter->driver.read_requests;
    if (!within(*adapter, first, count)) return false;
    for (uint16_t k = 0; k < count; ++k) words[k] = adapter->eeprom.words[first + k];
    return true;
}

// The order of the checks decides the answer: a request over the limit gets DRIVER_TOO_MANY_WORDS
// even where the range or the refusal would also stop it. A limit of 0 means no limit.
DriverWriteStatus driver_eeprom_write(int16_t handle, uint16_t first, const uint16_t* words, uint16_t count) {
    vpc::Adapter* adapter = adapter_of(handle);
    if (adapter == nullptr) return DRIVER_REFUSED;
    vpc::NetDriver& driver = adapter->driver;
    ++driver.write_requests;
    if (driver.words_per_request > 0 && count > driver.words_per_request) return DRIVER_TOO_MANY_WORDS;
    if (!within(*adapter, first, count) || driver.writes == vpc::DriverWrites::Refuse) return DRIVER_REFUSED;
    // A dropped write reports success, yet the part and words_written stay as they were; only
    // reading back shows it.
    if (driver.writes == vpc::DriverWrites::Drop) return DRIVER_WRITTEN;
    uint16_t* part = adapter->eeprom.words;
    for (uint16_t k = 0; k < count; ++k) part[first + k] = words[k];
    driver.words_written += count;
    const int size = part_words(*adapter);
    // Done after the copy so that the sum is made from the new words. It replaces the last word
    // even when the request supplied one.
    if (driver.keeps_checksum) part[size - 1] = checksum_for_image(part, size);
    return DRIVER_WRITTEN;
}

void driver_eeprom_notice(int16_t handle, DriverNotice notice) {
    const vpc::PciFunction* function = function_of(handle);
    if (function == nullptr) return;
    std::fprintf(stderr, "keston-sim: the network driver of the adapter at %02X:%02X.%X ", function->bus,
                 function->device, function->function);
    if (notice == DRIVER_KEEPS_OLD_ADDRESS) {
        std::fputs("keeps the MAC address it read when it took the card, until it takes the card again.\n", stderr);
    } else {
        std::fputs("rewrote the checksum word itself after the write.\n", stderr);
    }
}

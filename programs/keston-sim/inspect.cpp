#include "programs/keston-sim/inspect.h"

#include <cstdint>

#include "eeprom/checksum.h"

namespace vpc {
namespace {

constexpr int WORD_OPTIONS = 0x0A;
constexpr int WORD_BOOT_AGENT = 0x31;
constexpr uint16_t BOOT_ROM_DISABLED = 0x0800;
constexpr uint16_t WAKE_ON_LAN_ENABLED = 0x0020;

struct MenuBit {
    uint16_t mask;
    const char* name;
};
constexpr MenuBit MENU_BITS[] = {
    {0x0001, "setup menu"},
    {0x0002, "title message"},
    {0x0004, "protocol option selection"},
    {0x0008, "boot order option selection"},
    {0x0010, "legacy OS wakeup support option selection"},
};

const char* on_off(bool on) { return on ? "enabled" : "disabled"; }

void print_words(FILE* out, const Eeprom93& chip) {
    for (int w = 0; w < chip.config.words; ++w) {
        if (w % 8 == 0) std::fprintf(out, "    %02X:", w);
        std::fprintf(out, " %04X", chip.words[w]);
        if (w % 8 == 7) std::fputc('\n', out);
    }
}

void print_adapter(FILE* out, const PciFunction& function, const Adapter& adapter) {
    std::fprintf(out, "adapter at bus %u, device %02X, function %u\n", function.bus, function.device,
                 function.function);
    if (!adapter.has_eeprom || adapter.eeprom.config.faults.absent) {
        std::fprintf(out, "  no EEPROM fitted\n\n");
        return;
    }
    const Eeprom93& chip = adapter.eeprom;
    const uint16_t* w = chip.words;
    const int size = chip.config.words;
    std::fprintf(out, "  EEPROM: %d words\n", size);
    std::fprintf(out, "  MAC address (words 0-2): %02X%02X%02X%02X%02X%02X\n", w[0] & 0xFF, w[0] >> 8, w[1] & 0xFF,
                 w[1] >> 8, w[2] & 0xFF, w[2] >> 8);
    std::fprintf(out, "  PWA number (words 8-9): %02X%02X%02X-0%02X\n", w[8] >> 8, w[8] & 0xFF, w[9] >> 8, w[9] & 0xFF);
    std::fprintf(out, "  word 0x0A = 0x%04X: boot ROM %s, wake-on-LAN %s\n", w[WORD_OPTIONS],
                 on_off(!(w[WORD_OPTIONS] & BOOT_ROM_DISABLED)), on_off(w[WORD_OPTIONS] & WAKE_ON_LAN_ENABLED));
    std::fprintf(out, "  word 0x31 = 0x%04X:", w[WORD_BOOT_AGENT]);
    for (const MenuBit& bit : MENU_BITS) {
        std::fprintf(out, "%s %s %s", &bit == MENU_BITS ? "" : ",", bit.name, on_off(!(w[WORD_BOOT_AGENT] & bit.mask)));
    }
    std::fputc('\n', out);
    const uint16_t computed = checksum_for_image(w, size);
    std::fprintf(out, "  checksum (word 0x%02X): stored 0x%04X, computed 0x%04X, %s\n", size - 1, w[size - 1], computed,
                 computed == w[size - 1] ? "good" : "BAD");
    print_words(out, chip);
    std::fputc('\n', out);
}

}  // namespace

void print_inspection(FILE* out, const Machine& machine) {
    for (const PciFunction& function : machine.functions) {
        if (function.adapter >= 0) print_adapter(out, function, machine.adapters[function.adapter]);
    }
}

}  // namespace vpc

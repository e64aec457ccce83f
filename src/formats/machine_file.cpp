/*
 * Streams the JSON description of a PC through a text writer. machine_file_begin opens the object
 * and its function list, machine_file_function appends one entry per call, and machine_file_end
 * closes both, so they must be called in that order. The writer record carries only the text
 * writer and a count of functions, which decides the separators. Flushing or closing the text is
 * left to the caller.
 */
#include "formats/machine_file.h"

namespace {

constexpr int WORDS_PER_LINE = 8;
constexpr uint8_t HEADER_LAYOUT_MASK = 0x7F;  // bit 7 marks a multi-function device
constexpr uint8_t HEADER_GENERAL = 0x00;
constexpr uint8_t HEADER_PCI_BRIDGE = 0x01;
constexpr uint8_t HEADER_CARDBUS_BRIDGE = 0x02;
constexpr uint8_t BRIDGE_BARS = 2;
constexpr uint8_t CARDBUS_BARS = 1;

uint8_t header_type_of(const MachineFunction& function) {
    return static_cast<uint8_t>((function.header_dword >> 16) & 0xFF);
}

void write_mechanisms(TextWriter& text, const MachineHead& head) {
    text_write(text, "  \"pci_mechanisms\": [");
    // With neither flag set the list still names 1, so it is never empty; both flags give [1, 2]
    // and mechanism 2 alone gives [2].
    if (head.mechanism1 || !head.mechanism2) text_write(text, head.mechanism2 ? "1, " : "1");
    if (head.mechanism2) text_write(text, "2");
    text_write(text, "],\n");
}

void write_identity(TextWriter& text, const MachineFunction& f) {
    // The vendor is the low half of the ID dword: 0x56781234 gives vendor 0x1234 and device
    // 0x5678.
    text_printf(
        text,
        "    {\"bus\": %u, \"device\": %u, \"function\": %u, \"vendor_id\": \"0x%04X\", \"device_id\": \"0x%04X\",\n",
        f.bus, f.device, f.function, f.id & 0xFFFF, f.id >> 16);
    text_printf(text, "     \"class_code\": \"0x%06X\", \"revision\": \"0x%02X\", \"header_type\": \"0x%02X\",\n",
                f.class_revision >> 8, f.class_revision & 0xFF, header_type_of(f));
    // Ends without a comma: each optional member that follows brings its own in front, so leaving
    // one out keeps the JSON valid.
    text_printf(text, "     \"command\": \"0x%04X\", \"status\": \"0x%04X\"", f.command_status & 0xFFFF,
                f.command_status >> 16);
}

// All zero, as most functions but the cards have them, they are left out:
// the virtual PC takes a missing register as 0.
void write_bars(TextWriter& text, const MachineFunction& f) {
    bool any = false;
    // The second bound keeps a bar_count above the array's size from reading past bars[].
    for (uint8_t i = 0; i < f.bar_count && i < MACHINE_BAR_COUNT; ++i) any = any || f.bars[i] != 0;
    if (!any) return;
    text_write(text, ",\n     \"bars\": [");
    // Once one register is non-zero the zero ones are written too, because a register is known
    // only by its position in the list.
    for (uint8_t i = 0; i < f.bar_count && i < MACHINE_BAR_COUNT; ++i) {
        text_printf(text, "%s\"0x%08X\"", i == 0 ? "" : ", ", f.bars[i]);
    }
    text_write(text, "]");
}

// A part that never answered is one the virtual PC knows as absent.
void write_eeprom(TextWriter& text, const MachineEeprom& eeprom) {
    // The words pointer is not read on this path, so it needs no valid target when the size is 0.
    if (eeprom.size <= 0) {
        text_write(text, ",\n     \"eeprom\": {\"faults\": {\"absent\": true}}");
        return;
    }
    text_printf(text, ",\n     \"eeprom\": {\"size\": %i, \"words\": [", eeprom.size);
    for (int i = 0; i < eeprom.size; ++i) {
        // At a line start the comma comes with the line break, so the word itself adds none: word
        // 8 follows ",\n" and word 9 follows ", ".
        if (i % WORDS_PER_LINE == 0) text_write(text, i == 0 ? "\n       " : ",\n       ");
        text_printf(text, "%s\"0x%04X\"", i % WORDS_PER_LINE == 0 ? "" : ", ", eeprom.words[i]);
    }
    text_write(text, "\n     ]}");
}

// What a read shows of the driver is the length it gives; what it does with
// a write stays the virtual PC's default.
void write_driver(TextWriter& text, const MachineEeprom& eeprom) {
    if (eeprom.through_driver) text_printf(text, ",\n     \"driver\": {\"eeprom_bytes\": %u}", eeprom.driver_bytes);
}

}  // namespace

uint8_t machine_bar_count(uint8_t header_type) {
    // Bit 7 is dropped first, so 0x81 counts as a PCI bridge with 2 registers. An unknown layout
    // gives 0, and write_bars then writes no list.
    switch (header_type & HEADER_LAYOUT_MASK) {
        case HEADER_GENERAL: return MACHINE_BAR_COUNT;
        case HEADER_PCI_BRIDGE: return BRIDGE_BARS;
        case HEADER_CARDBUS_BRIDGE: return CARDBUS_BARS;
        default: return 0;
    }
}

void machine_file_begin(MachineFileWriter& writer, TextWriter& text, const MachineHead& head) {
    // Only the address is kept: the text writer must outlive the calls up to machine_file_end.
    writer.text = &text;
    writer.functions = 0;
    text_write(text, "{\n");
    write_mechanisms(text, head);
    if (head.has_pci) {
        text_printf(text, "  \"bios32\": \"0x%05X\",\n", MACHINE_BIOS32_ADDRESS);
    } else {
        text_write(text, "  \"bios32\": null,\n");
    }
    text_printf(text, "  \"date\": \"%04i-%02i-%02i\",\n", head.date.year, head.date.month, head.date.day);
    text_write(text, "  \"functions\": [");
}

void machine_file_function(MachineFileWriter& writer, const MachineFunction& function, const MachineEeprom* eeprom) {
    TextWriter& text = *writer.text;
    // The separator goes before an entry, since it is not known here whether another will follow.
    text_write(text, writer.functions == 0 ? "\n" : ",\n");
    write_identity(text, function);
    write_bars(text, function);
    if (eeprom != nullptr) {
        write_eeprom(text, *eeprom);
        write_driver(text, *eeprom);
    }
    text_write(text, "}");
    ++writer.functions;
}

void machine_file_end(MachineFileWriter& writer) {
    // With no functions the bracket closes on the same line, giving an empty list.
    text_write(*writer.text, writer.functions == 0 ? "]\n}\n" : "\n  ]\n}\n");
}

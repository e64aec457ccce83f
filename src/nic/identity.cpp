#include "nic/identity.h"

#include "base/fmt.h"
#include "base/out.h"
#include "eeprom/eeprom_words.h"
#include "nic/eeprom_map.h"

namespace {

// Reads `count` words one at a time, each split into its low and high byte.
void read_word_bytes(const AdapterRecord& record, uint16_t first, int count, uint8_t* bytes) {
    for (int k = 0; k < count; ++k) {
        const uint16_t word = eeprom_read_word(record.eeprom, static_cast<uint16_t>(first + k));
        bytes[2 * k] = static_cast<uint8_t>(word & 0xFF);
        bytes[2 * k + 1] = static_cast<uint8_t>(word >> 8);
    }
}

}  // namespace

void format_identity_texts(AdapterRecord& record) {
    const uint8_t* m = record.mac_bytes;
    fmt_format(record.mac_text, sizeof record.mac_text, "%02X%02X%02X%02X%02X%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    const uint8_t* p = record.pwa_bytes;
    fmt_format(record.pwa_text, sizeof record.pwa_text, "%02X%02X%02X-0%02X", p[1], p[0], p[3], p[2]);
}

void read_mac_into_record(AdapterRecord& record) {
    read_word_bytes(record, WORD_MAC_FIRST, MAC_WORDS, record.mac_bytes);
    format_identity_texts(record);
}

void read_pwa_into_record(AdapterRecord& record) {
    read_word_bytes(record, WORD_PWA_FIRST, PWA_WORDS, record.pwa_bytes);
    format_identity_texts(record);
}

void format_table_line(AdapterRecord& record, uint16_t number) {
    char line[84];
    fmt_format(line, sizeof line, "\n %i   %X   %02X   %04X-%04X      %12s     %10s  %3i   %04X", number,
               record.bus_number, record.device_number, pci_id_vendor(record.pci_id), pci_id_device(record.pci_id),
               record.mac_text, record.pwa_text, record.eeprom.size, record.checksum_word);
    fmt_format(record.table_line, sizeof record.table_line, "%s", line);
}

void print_adapter_table(const AdapterTable& table, int count) {
    for (int i = 0; i < count; ++i) out_printf("%s", table.records[i].table_line);
    out_printf("\n\n");
}

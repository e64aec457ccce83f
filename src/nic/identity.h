// Each adapter's identity as its EEPROM holds it (MAC address in words 0-2,
// board number in words 8 and 9) and its line of the adapter table.
#pragma once

#include "nic/adapter.h"

constexpr const char* TABLE_HEADER = "\nNIC Bus Dev Vendor-Device  Network Address   PWA Number  Size Checksum";
constexpr const char* TABLE_RULE = "\n=== === === ============= ================= ============ ==== ========";

void read_mac_into_record(AdapterRecord& record);
// Rewrites mac_text and pwa_text from the bytes the record holds.
void format_identity_texts(AdapterRecord& record);
void read_pwa_into_record(AdapterRecord& record);
// Formats the record's line of the table, under the number the operator
// knows the adapter by (slot + 1).
void format_table_line(AdapterRecord& record, uint16_t number);
// Prints the lines of records 0 to count - 1, then two line ends.
void print_adapter_table(const AdapterTable& table, int count);

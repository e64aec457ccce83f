// What the VM test holds keston against. Without arguments: what keston must
// print on a machine without a supported adapter, the banner and then the No
// NIC message with no line end after it. With "ids": the vendor and device ID
// of the supported controller this build was made for, as "vvvv:dddd". With
// "listed BUS DEVICE VENDOR DEVICE_ID" (numbers in hexadecimal): what keston,
// run without arguments, prints for one supported function at that place
// whose base address register is empty (so no EEPROM is read): the banner,
// the table with its one line, and the hint about help. With "version": what
// "keston --version" prints.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/run.h"
#include "nic/adapter.h"
#include "nic/device_ids.h"
#include "nic/identity.h"

namespace {

constexpr int HEX = 16;

unsigned long hex_argument(const char* text) { return strtoul(text, nullptr, HEX); }

void print_banner() { printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "ids") == 0) {
        printf("%04x:%04x\n", SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "version") == 0) {
        printf("keston %s\n", KESTON_VERSION_TEXT);
        return 0;
    }
    if (argc == 6 && strcmp(argv[1], "listed") == 0) {
        AdapterRecord record{};
        record.bus_number = static_cast<uint8_t>(hex_argument(argv[2]));
        record.device_number = static_cast<uint8_t>(hex_argument(argv[3]));
        record.pci_id = static_cast<uint32_t>(hex_argument(argv[4]) | hex_argument(argv[5]) << 16);
        format_identity_texts(record);
        format_table_line(record, 1);
        print_banner();
        printf("%s%s%s\n\nType 'keston -?' for HELP.\n", TABLE_HEADER, TABLE_RULE, record.table_line);
        return 0;
    }
    print_banner();
    printf("\n\nERROR: No NIC Found in System.");
    return 0;
}

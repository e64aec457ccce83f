// What the VM test holds keston against. Without arguments: what keston must
// print on a machine without a supported adapter, the banner and then the No
// NIC message with no line end after it. With "ids": the vendor and device ID
// of the supported controller this build was made for, as "vvvv:dddd". With
// "listed BUS DEVICE VENDOR DEVICE_ID" (numbers in hexadecimal): what keston,
// run without arguments, prints for one supported function at that place
// whose base address register is empty (so no EEPROM is read): the banner,
// the table with its one line, and the hint about help. With "version": what
// "keston --version" prints. For the runs through a network driver: with
// "image-bytes FILE", the words of a dump or image file as the part holds
// them, each word's low byte first, in binary (what "ethtool -E" writes);
// with "machine-bytes FILE plain", the EEPROM words of the machine file's
// first adapter the same way, as two hexadecimal digits a line (what
// "ethtool -e raw on" shows, through od); with "machine-bytes FILE checksum",
// the same with the last word made the checksum word of the others.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/run.h"
#include "eeprom/checksum.h"
#include "nic/adapter.h"
#include "nic/device_ids.h"
#include "nic/identity.h"
#include "sim/vpc/machine_file.h"

namespace {

constexpr int HEX = 16;

unsigned long hex_argument(const char* text) { return strtoul(text, nullptr, HEX); }

void print_banner() { printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE); }

// The numbers of a dump or image file, ';' comments skipped, each kept to its
// low 16 bits.
std::vector<uint16_t> file_words(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint16_t> words;
    std::string token;
    bool comment = false;
    for (const char c : text + "\n") {
        if (comment) {
            comment = c != '\n';
        } else if (isxdigit(static_cast<unsigned char>(c))) {
            token += c;
            continue;
        } else {
            comment = c == ';';
        }
        if (!token.empty()) words.push_back(static_cast<uint16_t>(strtoul(token.c_str(), nullptr, HEX)));
        token.clear();
    }
    return words;
}

int image_bytes(const char* path) {
    for (const uint16_t word : file_words(path)) {
        putchar(word & 0xFF);
        putchar(word >> 8);
    }
    return 0;
}

int machine_bytes(const char* path, bool checksum) {
    std::ifstream in(path);
    const vpc::Machine machine = vpc::machine_from_json(nlohmann::json::parse(in), "");
    if (machine.adapters.empty()) return 1;
    const Eeprom93& part = machine.adapters.front().eeprom;
    std::vector<uint16_t> words(part.words, part.words + part.config.words);
    if (checksum) words.back() = checksum_for_image(words.data(), static_cast<int>(words.size()));
    for (const uint16_t word : words) printf("%02x\n%02x\n", word & 0xFF, word >> 8);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "ids") == 0) {
        printf("%04x:%04x\n", SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "image-bytes") == 0) return image_bytes(argv[2]);
    if (argc == 4 && strcmp(argv[1], "machine-bytes") == 0)
        return machine_bytes(argv[2], strcmp(argv[3], "checksum") == 0);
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

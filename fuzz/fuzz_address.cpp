// The address-file reader on arbitrary lists. Besides crashes and accesses
// past the line buffer: one log line, ending in CR LF, for every line read;
// the address taken is the first 12 characters of its line, all hexadecimal
// digits; and the cards of one run, each told the lines taken before it,
// take lines further and further down the list, never one twice.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/hex_digits.h"
#include "formats/address_file.h"
#include "formats/text_file.h"

namespace {

constexpr LocalDate TODAY{1999, 6, 15};
constexpr int CARDS_IN_A_RUN = ADDRESS_TAKEN_MAX;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

int collect(TextWriter& writer, const void* data, size_t size) {
    static_cast<std::string*>(writer.context)->append(static_cast<const char*>(data), size);
    return static_cast<int>(size);
}

// The pieces the reader gives, as the scan sees them.
std::string piece_at(const uint8_t* data, size_t size, uint32_t wanted, uint32_t* count) {
    static TextReader reader;
    text_reader_from_bytes(reader, data, size);
    char line[ADDRESS_LINE_BUFFER];
    std::string found;
    uint32_t number = 0;
    while (text_read_line(reader, line, sizeof line) > 0) {
        if (number++ == wanted) found = line;
    }
    *count = number;
    return found;
}

void check_log(const std::string& log, uint32_t pieces) {
    uint32_t lines = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] != '\n') continue;
        require(i > 0 && log[i - 1] == '\r');
        ++lines;
    }
    require(lines == pieces);
    require(log.empty() || log.back() == '\n');
}

void check_choice(const AddressChoice& choice, const uint8_t* data, size_t size) {
    uint32_t pieces = 0;
    const std::string line = piece_at(data, size, choice.line, &pieces);
    require(choice.line < pieces);
    require(leading_hex_digits(choice.mac_text) == MAC_TEXT_DIGITS);
    require(line.compare(0, MAC_TEXT_DIGITS, choice.mac_text) == 0);
    require(line.find(ADDRESS_USED_MARK) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TextReader reader;
    static TextWriter writer;
    static AddressTaken taken;
    taken = AddressTaken{};
    uint32_t pieces = 0;
    piece_at(data, size, 0, &pieces);

    bool have_previous = false;
    uint32_t previous = 0;
    for (int card = 0; card < CARDS_IN_A_RUN; ++card) {
        std::string log;
        text_reader_from_bytes(reader, data, size);
        text_writer_to(writer, collect, &log);
        AddressChoice choice;
        require(address_scan(reader, taken, TODAY, &writer, choice) == ADDRESS_SCAN_OK);
        require(text_flush(writer));
        check_log(log, pieces);
        if (!choice.found) break;
        check_choice(choice, data, size);
        require(!have_previous || choice.line > previous);
        have_previous = true;
        previous = choice.line;
        require(address_taken_add(taken, choice.line, TODAY));
    }
    return 0;
}

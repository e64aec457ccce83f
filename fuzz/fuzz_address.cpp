// The address-file reader on arbitrary lists. Besides crashes and accesses
// past a buffer: a list is refused exactly when it holds a CR that ends no
// line or bytes after its Ctrl-Z; one log line, ending in CR LF, for every
// line read;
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

// The whole physical lines of the text, as the scan sees them: every byte up
// to a line feed, NUL included, however many.
std::string line_at(const uint8_t* data, size_t size, uint32_t wanted, uint32_t* count) {
    static TextReader reader;
    text_reader_from_bytes(reader, data, size);
    std::string found;
    std::string line;
    uint32_t number = 0;
    for (;;) {
        const int c = text_getc(reader);
        if (c >= 0 && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (c < 0 && line.empty()) break;
        if (number++ == wanted) found = line;
        line.clear();
        if (c < 0) break;
    }
    *count = number;
    return found;
}

// What the scan must refuse: a CR not followed by LF before the first
// Ctrl-Z, or a byte other than Ctrl-Z after it.
bool loses_text(const uint8_t* data, size_t size) {
    size_t i = 0;
    for (; i < size && data[i] != TEXT_EOF_MARK; ++i) {
        if (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')) return true;
    }
    for (; i < size; ++i) {
        if (data[i] != TEXT_EOF_MARK) return true;
    }
    return false;
}

void check_log(const std::string& log, uint32_t lines_read) {
    uint32_t lines = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] != '\n') continue;
        require(i > 0 && log[i - 1] == '\r');
        ++lines;
    }
    require(lines == lines_read);
    require(log.empty() || log.back() == '\n');
}

void check_choice(const AddressChoice& choice, const uint8_t* data, size_t size) {
    uint32_t lines_read = 0;
    const std::string line = line_at(data, size, choice.line, &lines_read);
    require(choice.line < lines_read);
    require(leading_hex_digits(choice.mac_text) == MAC_TEXT_DIGITS);
    require(line.compare(0, MAC_TEXT_DIGITS, choice.mac_text) == 0);
    require(line.find(ADDRESS_USED_MARK) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TextReader reader;
    static TextReader copy;
    static TextWriter writer;
    static AddressTaken taken;
    taken = AddressTaken{};
    uint32_t lines_read = 0;
    line_at(data, size, 0, &lines_read);
    const bool refused = loses_text(data, size);

    bool have_previous = false;
    uint32_t previous = 0;
    for (int card = 0; card < CARDS_IN_A_RUN; ++card) {
        std::string log;
        text_reader_from_bytes(reader, data, size);
        text_reader_from_bytes(copy, data, size);
        text_writer_to(writer, collect, &log);
        AddressChoice choice;
        const AddressLogForm form = card % 2 == 0 ? ADDRESS_LOG_COPY : ADDRESS_LOG_IN_PLACE;
        const AddressScanStatus status = address_scan(reader, &copy, taken, TODAY, &writer, form, choice);
        require(status == (refused ? ADDRESS_SCAN_LOSES_TEXT : ADDRESS_SCAN_OK));
        if (refused) break;
        require(text_flush(writer));
        check_log(log, lines_read);
        if (!choice.found) break;
        check_choice(choice, data, size);
        require(!have_previous || choice.line > previous);
        have_previous = true;
        previous = choice.line;
        require(address_taken_add(taken, choice.line, TODAY));
    }
    return 0;
}

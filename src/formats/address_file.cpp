#include "formats/address_file.h"

#include "base/hex_digits.h"

namespace {

constexpr char LINE_END = '\n';
constexpr const char* DATED_LINE = "%s\t%d/%d/%d\n";  // month/day/year

const TakenLine* find_taken(const AddressTaken& taken, uint32_t line) {
    for (int i = 0; i < taken.count; ++i) {
        if (taken.lines[i].line == line) return &taken.lines[i];
    }
    return nullptr;
}

bool has_used_mark(const char* line) {
    for (const char* c = line; *c != '\0'; ++c) {
        if (*c == ADDRESS_USED_MARK) return true;
    }
    return false;
}

void strip_line_end(char* line) {
    size_t length = 0;
    while (line[length] != '\0') ++length;
    if (length > 0 && line[length - 1] == LINE_END) line[length - 1] = '\0';
}

void log_dated(TextWriter* log, const char* digits, const LocalDate& date) {
    if (log != nullptr) text_printf(*log, DATED_LINE, digits, date.month, date.day, date.year);
}

void log_plain(TextWriter* log, const char* line) {
    if (log == nullptr) return;
    text_write(*log, line);
    text_write(*log, "\n");
}

void choose(AddressChoice& choice, uint32_t number, const char* digits) {
    choice.found = true;
    choice.line = number;
    for (int i = 0; i < MAC_TEXT_DIGITS; ++i) choice.mac_text[i] = digits[i];
    choice.mac_text[MAC_TEXT_DIGITS] = '\0';
}

// One line of the file: what the log gets, and whether it is the choice.
void scan_line(char* line, uint32_t number, const AddressTaken& taken, const LocalDate& today, TextWriter* log,
               AddressChoice& choice) {
    strip_line_end(line);
    if (choice.found || has_used_mark(line)) {
        log_plain(log, line);
        return;
    }
    line[leading_hex_digits(line)] = '\0';
    if (const TakenLine* earlier = find_taken(taken, number)) {
        log_dated(log, line, earlier->date);
        return;
    }
    if (leading_hex_digits(line) < static_cast<size_t>(MAC_TEXT_DIGITS)) {
        log_plain(log, line);
        return;
    }
    choose(choice, number, line);
    log_dated(log, line, today);
}

}  // namespace

AddressScanStatus address_scan(TextReader& reader, const AddressTaken& taken, const LocalDate& today, TextWriter* log,
                               AddressChoice& choice) {
    choice = AddressChoice{};
    char line[ADDRESS_LINE_BUFFER];
    for (uint32_t number = 0;; ++number) {
        const int got = text_read_line(reader, line, sizeof line);
        if (got == TEXT_END) return ADDRESS_SCAN_OK;
        if (got == TEXT_READ_ERROR) return ADDRESS_SCAN_READ_ERROR;
        scan_line(line, number, taken, today, log, choice);
    }
}

bool address_taken_add(AddressTaken& taken, uint32_t line, const LocalDate& date) {
    if (taken.count == ADDRESS_TAKEN_MAX) return false;
    taken.lines[taken.count++] = TakenLine{line, date};
    return true;
}

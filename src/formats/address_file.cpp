#include "formats/address_file.h"

#include "base/hex_digits.h"

namespace {

constexpr int LINE_END = '\n';
constexpr int CARRIAGE_RETURN = '\r';  // the reader has made CR LF one line feed: a CR left ends no line
constexpr const char* DATE_AFTER_DIGITS = "\t%d/%d/%d\n";  // month/day/year
constexpr size_t WHOLE_LINE = ~static_cast<size_t>(0);

// What the scan needs to know of one line before the log gets it.
struct LineFacts {
    bool used;                               // holds the used mark somewhere
    bool lone_cr;                            // holds a CR that ends no line
    size_t digits;                           // leading hexadecimal digits
    char first_digits[MAC_TEXT_DIGITS + 1];  // the first 12 of them
};

enum LineRead { LINE_READ, LINE_NONE_LEFT, LINE_READ_ERROR };

const TakenLine* find_taken(const AddressTaken& taken, uint32_t line) {
    for (int i = 0; i < taken.count; ++i) {
        if (taken.lines[i].line == line) return &taken.lines[i];
    }
    return nullptr;
}

// Reads one whole line, its line feed included.
LineRead read_line_facts(TextReader& reader, LineFacts& facts) {
    facts = LineFacts{};
    bool leading = true;
    for (size_t length = 0;; ++length) {
        const int c = text_getc(reader);
        if (c == TEXT_READ_ERROR) return LINE_READ_ERROR;
        if (c == TEXT_END) return length == 0 ? LINE_NONE_LEFT : LINE_READ;
        if (c == LINE_END) return LINE_READ;
        if (c == ADDRESS_USED_MARK) facts.used = true;
        if (c == CARRIAGE_RETURN) facts.lone_cr = true;
        leading = leading && hex_digit_value(static_cast<char>(c)) != NOT_HEX;
        if (!leading) continue;
        if (facts.digits < static_cast<size_t>(MAC_TEXT_DIGITS))
            facts.first_digits[facts.digits] = static_cast<char>(c);
        ++facts.digits;
    }
}

// Reads the same line again from `copy` and writes its first `limit`
// characters to the log, without its line end.
bool copy_line(TextReader& copy, TextWriter& log, size_t limit) {
    for (size_t length = 0;; ++length) {
        const int c = text_getc(copy);
        if (c == TEXT_READ_ERROR) return false;
        if (c == TEXT_END || c == LINE_END) return true;
        if (length < limit) text_putc(log, static_cast<char>(c));
    }
}

void choose(AddressChoice& choice, uint32_t number, const char* digits) {
    choice.found = true;
    choice.line = number;
    for (int i = 0; i < MAC_TEXT_DIGITS; ++i) choice.mac_text[i] = digits[i];
    choice.mac_text[MAC_TEXT_DIGITS] = '\0';
}

// One line of the file: how much of it the log gets and the date after it
// (none: a plain line end), and whether it is the choice.
void scan_line(const LineFacts& facts, uint32_t number, const AddressTaken& taken, const LocalDate& today,
               AddressLogForm form, AddressChoice& choice, size_t& logged, const LocalDate*& date) {
    logged = WHOLE_LINE;
    date = nullptr;
    if (choice.found || facts.used) return;
    if (const TakenLine* earlier = find_taken(taken, number)) {
        logged = facts.digits;
        date = &earlier->date;
        return;
    }
    if (facts.digits < static_cast<size_t>(MAC_TEXT_DIGITS)) {
        if (form == ADDRESS_LOG_COPY) logged = facts.digits;
        return;
    }
    choose(choice, number, facts.first_digits);
    logged = facts.digits;
    date = &today;
}

// The end of the text: the list is whole only when nothing but Ctrl-Z
// marks follows it.
AddressScanStatus scan_end(TextReader& reader) {
    const int tail = text_tail_after_mark(reader);
    if (tail == TEXT_READ_ERROR) return ADDRESS_SCAN_READ_ERROR;
    return tail == TEXT_TAIL_NONE ? ADDRESS_SCAN_OK : ADDRESS_SCAN_LOSES_TEXT;
}

void log_line_end(TextWriter& log, const LocalDate* date) {
    if (date == nullptr) {
        text_write(log, "\n");
    } else {
        text_printf(log, DATE_AFTER_DIGITS, date->month, date->day, date->year);
    }
}

}  // namespace

AddressScanStatus address_scan(TextReader& reader, TextReader* copy, const AddressTaken& taken, const LocalDate& today,
                               TextWriter* log, AddressLogForm form, AddressChoice& choice) {
    choice = AddressChoice{};
    LineFacts facts;
    for (uint32_t number = 0;; ++number) {
        const LineRead got = read_line_facts(reader, facts);
        if (got == LINE_NONE_LEFT) return scan_end(reader);
        if (got == LINE_READ_ERROR) return ADDRESS_SCAN_READ_ERROR;
        if (facts.lone_cr) return ADDRESS_SCAN_LOSES_TEXT;
        size_t logged = 0;
        const LocalDate* date = nullptr;
        scan_line(facts, number, taken, today, form, choice, logged, date);
        if (log == nullptr) continue;
        if (copy == nullptr || !copy_line(*copy, *log, logged)) return ADDRESS_SCAN_READ_ERROR;
        log_line_end(*log, date);
    }
}

bool address_taken_add(AddressTaken& taken, uint32_t line, const LocalDate& date) {
    if (taken.count == ADDRESS_TAKEN_MAX) return false;
    taken.lines[taken.count++] = TakenLine{line, date};
    return true;
}

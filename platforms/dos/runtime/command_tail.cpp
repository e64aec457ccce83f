#include "command_tail.h"

namespace {

constexpr uint8_t CARRIAGE_RETURN = 0x0D;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The tail's characters: how many there are.
int tail_length(const volatile uint8_t* tail) {
    int length = tail[0];
    if (length > COMMAND_TAIL_CAPACITY) length = COMMAND_TAIL_CAPACITY;
    int count = 0;
    while (count < length && tail[1 + count] != CARRIAGE_RETURN) ++count;
    return count;
}

bool tail_starts(const char* text, const volatile uint8_t* tail, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\0' || static_cast<uint8_t>(text[i]) != tail[1 + i]) return false;
    }
    return true;
}

// Where the tail's characters start in the whole line: after the program name
// (a shell may split "KESTON/ALL" inside the word) and at most past the
// blanks that follow it. nullptr when they are not there.
const char* find_tail(const char* line, const volatile uint8_t* tail, int length) {
    const char* at = line;
    while (is_blank(*at)) ++at;
    if (*at == '\0') return nullptr;
    ++at;  // the program name has one character at least
    bool after_name = false;
    for (; *at != '\0'; ++at) {
        if (tail_starts(at, tail, length)) return at;
        if (is_blank(*at)) {
            after_name = true;
        } else if (after_name) {
            return nullptr;
        }
    }
    return nullptr;
}

// Copies text into the list's buffer; false when it does not fit.
bool copy_text(const char* text, ArgumentList& list) {
    int i = 0;
    for (; text[i] != '\0'; ++i) {
        if (i == COMMAND_LINE_CAPACITY) return false;
        list.text[i] = text[i];
    }
    list.text[i] = '\0';
    return true;
}

// A NUL would end the text there for the splitter, cutting the word it
// stands in ("0x4820" as "0x4"): a tail that holds one is not taken.
bool copy_tail(const volatile uint8_t* tail, int length, ArgumentList& list) {
    for (int i = 0; i < length; ++i) {
        list.text[i] = static_cast<char>(tail[1 + i]);
        if (list.text[i] == '\0') return false;
    }
    list.text[length] = '\0';
    return true;
}

void split_text(ArgumentList& list) {
    int i = 0;
    while (list.text[i] != '\0') {
        while (is_blank(list.text[i])) list.text[i++] = '\0';
        if (list.text[i] == '\0') break;
        list.vector[list.count++] = &list.text[i];
        while (list.text[i] != '\0' && !is_blank(list.text[i])) ++i;
    }
}

bool take_line(const volatile uint8_t* tail, const char* whole_line, ArgumentList& list) {
    const int length = tail_length(tail);
    if (length < COMMAND_TAIL_FULL) return copy_tail(tail, length, list);
    if (whole_line == nullptr) return false;
    const char* rest = find_tail(whole_line, tail, length);
    return rest != nullptr && copy_text(rest, list);
}

}  // namespace

bool command_tail_is_full(const volatile uint8_t* tail) { return tail_length(tail) >= COMMAND_TAIL_FULL; }

void command_line_split(const volatile uint8_t* tail, const char* whole_line, ArgumentList& list) {
    list.count = 0;
    list.vector[list.count++] = const_cast<char*>(DOS_PROGRAM_NAME);
    list.cut = !take_line(tail, whole_line, list);
    if (!list.cut) split_text(list);
    list.vector[list.count] = nullptr;
}

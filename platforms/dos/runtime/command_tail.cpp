#include "command_tail.h"

namespace {

constexpr uint8_t CARRIAGE_RETURN = 0x0D;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Copies the tail's characters and returns how many there are.
int copy_tail(const volatile uint8_t* tail, char* text) {
    int length = tail[0];
    if (length > COMMAND_TAIL_CAPACITY) length = COMMAND_TAIL_CAPACITY;
    int copied = 0;
    while (copied < length && tail[1 + copied] != CARRIAGE_RETURN) {
        text[copied] = static_cast<char>(tail[1 + copied]);
        ++copied;
    }
    text[copied] = '\0';
    return copied;
}

}  // namespace

void command_tail_split(const volatile uint8_t* tail, ArgumentList& list) {
    const int length = copy_tail(tail, list.text);
    list.count = 0;
    list.vector[list.count++] = const_cast<char*>(DOS_PROGRAM_NAME);
    int i = 0;
    while (i < length) {
        while (i < length && is_blank(list.text[i])) list.text[i++] = '\0';
        if (i == length) break;
        list.vector[list.count++] = &list.text[i];
        while (i < length && !is_blank(list.text[i])) ++i;
    }
    list.vector[list.count] = nullptr;
}

#include "cli/arg_text.h"

#include "base/text.h"

void arg_upper_case(char* text) {
    for (; *text != '\0'; ++text) *text = text_upper(*text);
}

bool arg_starts_with(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (text_upper(*text) != text_upper(*prefix)) return false;  // also stops at the end of text
    }
    return true;
}

bool arg_equals(const char* text, const char* literal) {
    for (; *literal != '\0'; ++text, ++literal) {
        if (*text != *literal) return false;
    }
    return *text == '\0';
}

bool arg_is_switch(const char* text) { return text[0] == '\0' || text[0] == '-' || text[0] == '/'; }

bool arg_copy(char* field, size_t capacity, const char* text) {
    size_t i = 0;
    for (; i + 1 < capacity && text[i] != '\0'; ++i) field[i] = text[i];
    field[i] = '\0';
    return text[i] == '\0';
}

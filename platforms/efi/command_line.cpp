#include "platforms/efi/command_line.h"

namespace {

// A name long enough for a path on a FAT volume.
constexpr size_t NAME_CHARS = 260;
constexpr char EFI_EXTENSION[] = ".EFI";
constexpr size_t EFI_EXTENSION_CHARS = sizeof EFI_EXTENSION - 1;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

size_t length_of(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

bool same_letters(const char* a, size_t a_length, const char* b, size_t b_length) {
    if (a_length != b_length) return false;
    for (size_t i = 0; i < a_length; ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool ends_in_efi(const char* text, size_t length) {
    return length > EFI_EXTENSION_CHARS &&
           same_letters(text + length - EFI_EXTENSION_CHARS, EFI_EXTENSION_CHARS, EFI_EXTENSION, EFI_EXTENSION_CHARS);
}

// One word of the line: where it starts and ends in the line, quotes
// included.
struct Span {
    size_t start;
    size_t end;
};

// The next word at or after `from`; a span of no characters at the end.
Span next_word(const char* line, size_t length, size_t from) {
    while (from < length && is_blank(line[from])) ++from;
    size_t end = from;
    bool quoted = false;
    while (end < length && (quoted || !is_blank(line[end]))) {
        if (line[end] == '"') quoted = !quoted;
        ++end;
    }
    return {from, end};
}

// Copies the word's characters without its quotes; returns the length.
size_t copy_word(const char* line, Span word, char* to) {
    size_t copied = 0;
    for (size_t i = word.start; i < word.end; ++i) {
        if (line[i] != '"') to[copied++] = line[i];
    }
    return copied;
}

bool first_word_names_program(const char* line, Span word, const char* program_name, const char* image_name) {
    if (word.end - word.start > NAME_CHARS) return false;
    char name[NAME_CHARS + 1];
    name[copy_word(line, word, name)] = '\0';
    return command_line_names_program(name, program_name, image_name);
}

}  // namespace

bool command_line_names_program(const char* word, const char* program_name, const char* image_name) {
    const char* last = word;
    for (const char* c = word; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') last = c + 1;
    }
    const size_t length = length_of(last);
    if (ends_in_efi(last, length)) return true;
    if (same_letters(last, length, program_name, length_of(program_name))) return true;
    size_t stem = length_of(image_name);
    if (ends_in_efi(image_name, stem)) stem -= EFI_EXTENSION_CHARS;
    return stem > 0 && same_letters(last, length, image_name, stem);
}

void command_line_refuse(const char* program_name, CommandLine& command) {
    command.argc = 1;
    command.argv[0] = const_cast<char*>(program_name);
    command.argv[1] = nullptr;
    command.empty = false;
    command.too_long = true;
}

void command_line_split(const char* line, size_t length, const char* program_name, const char* image_name,
                        CommandLine& command) {
    command_line_refuse(program_name, command);
    Span word = next_word(line, length, 0);
    command.empty = word.start == word.end;
    command.too_long = false;
    if (!command.empty && first_word_names_program(line, word, program_name, image_name)) {
        word = next_word(line, length, word.end);
    }
    // The arguments' characters as written, from the first to the end of
    // the last, quotes and the blanks between included.
    size_t last_end = word.start;
    int words = 0;
    for (Span w = word; w.start != w.end; w = next_word(line, length, w.end)) {
        last_end = w.end;
        ++words;
    }
    if (words > EFI_MAX_ARGUMENTS || last_end - word.start > EFI_MAX_ARGUMENT_CHARS) {
        command.too_long = true;
        return;
    }
    size_t used = 0;
    for (Span w = word; w.start != w.end; w = next_word(line, length, w.end)) {
        command.argv[command.argc++] = command.text + used;
        used += copy_word(line, w, command.text + used);
        command.text[used++] = '\0';
    }
    command.argv[command.argc] = nullptr;
}

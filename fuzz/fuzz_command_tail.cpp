// KESTON.COM's argument list on arbitrary input: a command tail as DOS lays
// it in the program segment prefix (a length byte, up to 127 characters)
// and an environment block that may hold CMDLINE, the whole line a shell
// leaves for a tail it had to cut. Besides crashes and accesses past a
// buffer:
//   - a tail that is not full is the line: its words, split at blanks,
//     unless a NUL in it would cut a word: then it is marked cut;
//   - a full tail is never acted on cut: the list holds either the words
//     of a CMDLINE that goes on from exactly the tail's characters, or the
//     program's name alone, marked cut.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "command_tail.h"
#include "environment.h"

namespace {

constexpr size_t TAIL_BYTES = 1 + COMMAND_TAIL_CAPACITY;

const uint8_t* environment_block;
size_t environment_size;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// A block that runs out is read as NULs, as DOS's memory past it would be
// for this purpose.
uint8_t environment_byte(uint16_t offset) { return offset < environment_size ? environment_block[offset] : 0; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (!is_blank(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The tail's characters: up to its length byte or its first CR.
std::string tail_text(const uint8_t* tail) {
    std::string text;
    const int length = tail[0] < COMMAND_TAIL_CAPACITY ? tail[0] : COMMAND_TAIL_CAPACITY;
    for (int i = 0; i < length && tail[1 + i] != '\r'; ++i) text += static_cast<char>(tail[1 + i]);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t tail[TAIL_BYTES + 1] = {};
    memcpy(tail, data, size < TAIL_BYTES ? size : TAIL_BYTES);
    environment_block = size > TAIL_BYTES ? data + TAIL_BYTES : nullptr;
    environment_size = size > TAIL_BYTES ? size - TAIL_BYTES : 0;

    static char whole_line[COMMAND_LINE_CAPACITY + 1];
    const EnvironmentLookup found = environment_find(environment_byte, "CMDLINE", whole_line, sizeof whole_line);
    if (found == ENVIRONMENT_FOUND) require(memchr(whole_line, '\0', sizeof whole_line) != nullptr);

    static ArgumentList list;
    const bool full = command_tail_is_full(tail);
    command_line_split(tail, full && found == ENVIRONMENT_FOUND ? whole_line : nullptr, list);
    require(list.count >= 1 && strcmp(list.vector[0], DOS_PROGRAM_NAME) == 0);
    require(list.vector[list.count] == nullptr);
    const std::string text = tail_text(tail);
    require(full == (text.size() >= static_cast<size_t>(COMMAND_TAIL_FULL)));
    const bool nul = text.find('\0') != std::string::npos;
    if (list.cut) {
        require((full || nul) && list.count == 1);
        return 0;
    }
    require(!nul);
    std::vector<std::string> words;
    for (int i = 1; i < list.count; ++i) words.push_back(list.vector[i]);
    if (!full) {
        require(words == words_of(text));
        return 0;
    }
    // The whole line goes on from exactly the tail's characters: its words
    // are the tail's, the last of which may have been cut, and more.
    require(found == ENVIRONMENT_FOUND);
    require(std::string(whole_line).find(text) != std::string::npos);
    const std::vector<std::string> tail_words = words_of(text);
    require(words.size() >= tail_words.size());
    for (size_t i = 0; i < tail_words.size(); ++i) {
        const bool last = i + 1 == tail_words.size();
        require(last ? words[i].rfind(tail_words[i], 0) == 0 : words[i] == tail_words[i]);
    }
    for (const std::string& word : words) require(!word.empty() && word.find_first_of(" \t") == std::string::npos);
    return 0;
}

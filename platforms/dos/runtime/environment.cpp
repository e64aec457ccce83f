#include "environment.h"

namespace {

constexpr uint8_t END_OF_STRING = 0;

// True when the string at `offset` is "name=..."; `offset` is left at its
// value, or wherever the comparison stopped.
bool names_match(EnvironmentByte byte_at, uint16_t& offset, const char* name) {
    for (; *name != '\0'; ++name, ++offset) {
        if (offset >= ENVIRONMENT_LIMIT || byte_at(offset) != static_cast<uint8_t>(*name)) return false;
    }
    if (offset >= ENVIRONMENT_LIMIT || byte_at(offset) != '=') return false;
    ++offset;
    return true;
}

EnvironmentLookup copy_value(EnvironmentByte byte_at, uint16_t offset, char* value, size_t capacity) {
    for (size_t i = 0; offset < ENVIRONMENT_LIMIT; ++i, ++offset) {
        if (i == capacity) return ENVIRONMENT_TOO_LONG;
        value[i] = static_cast<char>(byte_at(offset));
        if (value[i] == END_OF_STRING) return ENVIRONMENT_FOUND;
    }
    return ENVIRONMENT_ABSENT;  // no end mark within the limit: no environment to trust
}

}  // namespace

EnvironmentLookup environment_find(EnvironmentByte byte_at, const char* name, char* value, size_t capacity) {
    uint16_t offset = 0;
    while (offset < ENVIRONMENT_LIMIT && byte_at(offset) != END_OF_STRING) {
        if (names_match(byte_at, offset, name)) return copy_value(byte_at, offset, value, capacity);
        while (offset < ENVIRONMENT_LIMIT && byte_at(offset) != END_OF_STRING) ++offset;
        ++offset;  // past the string's NUL
    }
    return ENVIRONMENT_ABSENT;
}

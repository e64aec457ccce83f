// A variable of the environment DOS gives a program: a block of its own
// segment (the word at offset 0x2C of the program segment prefix) that holds
// "NAME=value" strings, each ended by a NUL, and an empty string after the
// last one. The block lies outside the program's one segment, so it is read
// a byte at a time through `byte_at`.
#pragma once

#include <stddef.h>
#include <stdint.h>

// DOS keeps an environment below 32 KiB; a block without its end mark is
// not read past that.
constexpr uint16_t ENVIRONMENT_LIMIT = 0x8000;

enum EnvironmentLookup {
    ENVIRONMENT_ABSENT,
    ENVIRONMENT_FOUND,
    ENVIRONMENT_TOO_LONG,  // there, but its value does not fit in `capacity`
};

using EnvironmentByte = uint8_t (*)(uint16_t offset);

// Copies the value of the variable `name` (letter case as given) with its
// NUL into `value`.
EnvironmentLookup environment_find(EnvironmentByte byte_at, const char* name, char* value, size_t capacity);

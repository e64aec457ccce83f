// File names as the UEFI Shell writes them, turned into what the Simple File
// System opens: the volume's mapping and an absolute path on it. Names may
// carry a mapping ("FS1:\DATA\IMAGE.TXT", "fs1:IMAGE.TXT"), start at the
// root ("\IMAGE.TXT") or be relative to the current directory; "." and ".."
// are resolved here, "/" counts as "\". Each component is kept the way the
// FAT driver stores it: without leading blanks, trailing blanks and dots.
#pragma once

#include <stddef.h>

constexpr size_t FILE_MAP_CAPACITY = 32;
constexpr size_t FILE_PATH_CAPACITY = 260;

struct ResolvedFileName {
    char map[FILE_MAP_CAPACITY];    // "FS0:" in upper case; "" for the program's own volume
    char path[FILE_PATH_CAPACITY];  // "\DIR\NAME.TXT", letter case as given
};

// The current directory of a mapping, as the Shell gives it ("FS0:\DIR");
// the empty mapping asks for the current one. False when there is none.
using CurrentDirectoryLookup = bool (*)(const char* map, char* text, size_t capacity);

// False for an empty name, a component that is nothing but blanks and dots,
// an unknown mapping or a result that does not fit.
bool resolve_file_name(const char* name, CurrentDirectoryLookup current_directory, ResolvedFileName& resolved);

// Whether two resolved paths are the same, whatever the letter case (the FAT
// file systems of removable media ignore it).
bool same_path(const char* a, const char* b);

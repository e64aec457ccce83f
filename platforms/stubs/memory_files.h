// Files in memory: the platform's file services over one folder of a few
// small files, for tests and fuzz targets that run the core's file work
// millions of times without a disk. Names are matched as DOS matches them
// (letter case ignored), and a rename does not replace a file (FILE_EXISTS),
// as on DOS and UEFI. There are no links and no locks.
//
// The folder also keeps what a power cut would leave of it: a file's bytes
// reach the disk with file_commit, a name given, changed or taken away with
// file_commit_name, and memory_files_power_cut brings back the folder as the
// disk holds it.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr int MEMORY_FILES_MAX = 8;
constexpr size_t MEMORY_FILE_BYTES = 64 * 1024;
constexpr size_t MEMORY_FILE_NAME_CHARS = 32;

// An empty folder, every handle closed; the date files are stamped with.
void memory_files_reset(int year, int month, int day);
// A file of the folder, on the disk as well; false when it does not fit.
bool memory_files_put(const char* name, const void* bytes, size_t size);
// The bytes of the file of that name (null when there is none), and their
// number.
const uint8_t* memory_files_get(const char* name, size_t* size);
// How many files the folder holds.
int memory_files_count();
// The folder as the disk holds it: every file under the name its folder
// entry has on the disk, with the bytes committed; every handle closed.
void memory_files_power_cut();

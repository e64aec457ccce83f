// A machine without files: nothing opens, nothing is created, no file exists,
// and the date is the first day the format can write. For a backend with no
// file system (and for programs and tests that never read or write a file).
#include "platform/files.h"

int file_open_read(const char*) { return FILE_ERROR; }
int file_create(const char*, FileCreateMode) { return FILE_ERROR; }
int file_read(int, void*, size_t) { return FILE_ERROR; }
int file_write(int, const void*, size_t) { return FILE_ERROR; }
int file_commit(int) { return FILE_ERROR; }
int file_close(int) { return FILE_ERROR; }
int file_rename_replace(const char*, const char*) { return FILE_ERROR; }
int file_commit_name(const char*) { return FILE_ERROR; }
int file_place(const char*, char*, size_t, size_t*) { return FILE_ERROR; }
int file_remove(const char*) { return FILE_ERROR; }
bool file_exists(const char*) { return false; }
bool file_same(const char*, const char*) { return false; }
int file_hold(const char*, int) { return FILE_NO_LOCKS; }
void file_release(int) {}
LocalDate clock_local_date() { return {1980, 1, 1}; }

// Files, and the date that files and the address log are stamped with.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct LocalDate {
    int year;   // four digits
    int month;  // 1 to 12
    int day;    // 1 to 31
};
LocalDate clock_local_date();

// Files. Names are used as DOS would: relative to the current directory, and
// letter case does not tell two names apart. Where the host's file system
// does tell them apart, a name that two or more files match whatever their
// letter case is ambiguous: it opens, creates, renames and removes nothing,
// and it exists. Handles are small non-negative numbers; every call that
// fails returns a negative value.
enum FileCreateMode { FILE_REPLACE, FILE_NEW_ONLY };
enum FileStatus {
    FILE_OK = 0,
    FILE_ERROR = -1,     // cannot be opened or created
    FILE_EXISTS = -2,    // FILE_NEW_ONLY and a file of that name is there; see file_rename_replace
    FILE_BUSY = -3,      // file_hold: another run kept the file all the time allowed
    FILE_NO_LOCKS = -4,  // file_hold: the system has no locks (nothing is held, nothing needs to be)
    FILE_LINKED = -5,    // file_place: the file has more names of its own than one (hard links)
};
// Only a regular file opens for reading: a device, a pipe or a directory
// would be read for ever or is no file at all (FILE_ERROR).
int file_open_read(const char* name);
// FILE_NEW_ONLY never opens what is there, a link included: FILE_EXISTS.
int file_create(const char* name, FileCreateMode mode);
// Bytes read (0 at the end of the file) or FILE_ERROR.
int file_read(int handle, void* buffer, size_t size);
// Bytes written or FILE_ERROR.
int file_write(int handle, const void* data, size_t size);
// Hands everything written so far to the disk itself, so that it survives
// a power cut: FILE_OK or FILE_ERROR.
int file_commit(int handle);
// FILE_OK, or FILE_ERROR when data could not be committed.
int file_close(int handle);
// Gives the closed file `from` the name `to`. Where the system renames over
// a file in one step (Linux), a file named `to` is replaced, and the file
// that takes its name keeps its mode, owner and group as far as the user
// may; where it cannot (DOS, UEFI), an existing `to` gives FILE_EXISTS and
// nothing changes. Otherwise FILE_OK, or FILE_ERROR with `from` left as it
// was.
int file_rename_replace(const char* from, const char* to);
// Hands the named file's entry in its folder to the disk itself, so that
// the name a rename just gave it survives a power cut as its data does
// after file_commit: FILE_OK or FILE_ERROR.
int file_commit_name(const char* name);
// Where a file that is to be replaced under its name lives: into `place`,
// the name that leads to it once every symbolic link is followed, and into
// `folder_chars` how many of its first characters name its folder (0: the
// current one), where a new file is written before it takes that name, so
// that every name leading to the file then leads to the new one. Without
// links (DOS, UEFI) that is the name itself, as it is for a name without a
// file. FILE_OK; FILE_LINKED when the file has more than one name of its
// own (hard links), of which no rename replaces more than one (the hosted
// builds say so on standard error); FILE_ERROR when the place does not fit.
int file_place(const char* name, char* place, size_t capacity, size_t* folder_chars);
// Deletes a file: FILE_OK or FILE_ERROR.
int file_remove(const char* name);
bool file_exists(const char* name);
// True when the two names lead to one and the same file (links, letter case
// and paths included); false when either does not exist.
bool file_same(const char* name_a, const char* name_b);
// Keeps the named file for this run against other runs that ask for it as
// well, also on other machines that share the folder: an advisory lock,
// which keeps nobody from reading or writing the file. Waits up to `seconds`
// for a run that holds it. The lock is on the file the name leads to when it
// is granted, so a run that replaced the file under its name while another
// waited hands that one the new file. A handle for file_release; FILE_BUSY
// when another run held the file all that time; FILE_ERROR when it cannot
// be opened; FILE_NO_LOCKS where one program runs at a time (DOS, UEFI).
// The end of the process releases every hold.
int file_hold(const char* name, int seconds);
void file_release(int hold);

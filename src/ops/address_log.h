// The files of the address log "eelog.dat": the new log is written under a
// temporary name of this run's own and takes the log's name only once it is
// complete and on the disk, and the card gets its address only once that
// name is on the disk too, so that a full disk, a read error, a run that
// stops midway or a power cut never costs the old log or hands out an
// address twice, and two runs in one folder never write into one file.
// Where a rename cannot replace a file, the old log steps aside under a
// backup name until the new one has its name.
//
// The address list is held for the whole run against other runs that take
// from it (where the system has locks), so that no two runs hand out one
// address; when the list is the log itself, the hold moves to each new log
// before it takes the name. Such a list advances where it lives: reached
// through a symbolic link (bench PCs that share one list), the new log is
// written in the folder of the file the link leads to and takes that file's
// name, so that every bench sees the line taken.
#pragma once

#include <stddef.h>

#include "formats/address_file.h"
#include "formats/text_file.h"

constexpr const char* ADDRESS_LOG_BACKUP_NAME = "eelog.$bk";
// The folder the log lives in, and the log's, the backup's or a temporary
// name after it.
constexpr size_t ADDRESS_LOG_PATH_CHARS = 300;
// "eelog.$" and a number: the run's own number where several programs run at
// once, the next one up when that name is taken; in the log's folder.
constexpr size_t ADDRESS_LOG_TEMPORARY_CHARS = ADDRESS_LOG_PATH_CHARS;
constexpr int LIST_HOLD_SECONDS = 5;

// Before the run's first card: holds the address list for this run
// (file_hold) and finds where the log lives. FILE_OK also where the system
// has no locks or the list cannot be opened (its reader reports that);
// FILE_BUSY when another run kept the list LIST_HOLD_SECONDS long;
// FILE_LINKED when the list is the log and has more names than one (hard
// links): replacing one name would leave the others on the old list, which
// would hand out the same addresses again; FILE_ERROR when the log's place
// cannot be named.
int address_list_start(const char* list);
void address_list_release();

// How the run's logs are written: in the list's place, or as its copy.
AddressLogForm address_log_form();

// Creates the new log, new and exclusive: a name that exists, a link
// included, is never opened but skipped. FILE_OK with the name chosen, or
// FILE_ERROR when none could be created.
int address_log_create(TextWriter& log, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]);

// Puts the closed, complete new log `temporary` in place of the log and
// hands its name to the disk. False when it could not: the old log is then
// where it was and the temporary is gone, unless the new log has its name
// already but the name could not be handed to the disk.
bool address_log_commit(const char* temporary);

// A run that stopped between setting the old log aside and giving the new
// one its name left only the backup: it becomes the log again. False when a
// backup is there without a log and cannot be put back.
bool address_log_recover();

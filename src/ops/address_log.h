// The files of the address log "eelog.dat": the new log is written under a
// temporary name of this run's own and takes the log's name only once it is
// complete and on the disk, so that a full disk, a read error or a run that
// stops midway never costs the old log, and two runs in one folder never
// write into one file. Where a rename cannot replace a file, the old log
// steps aside under a backup name until the new one has its name.
//
// The address list is held for the whole run against other runs that take
// from it (where the system has locks), so that no two runs hand out one
// address; when the list is the log itself, the hold moves to each new log
// before it takes the name.
#pragma once

#include <stddef.h>

#include "formats/text_file.h"

constexpr const char* ADDRESS_LOG_BACKUP_NAME = "eelog.$bk";
// "eelog.$" and a number: the run's own number where several programs run at
// once, the next one up when that name is taken.
constexpr size_t ADDRESS_LOG_TEMPORARY_CHARS = 20;
constexpr int LIST_HOLD_SECONDS = 5;

// Creates the new log, new and exclusive: a name that exists, a link
// included, is never opened but skipped. FILE_OK with the name chosen, or
// FILE_ERROR when none could be created.
int address_log_create(TextWriter& log, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]);

// Puts the closed, complete new log `temporary` in place of the log. False
// when it could not: the old log is then where it was and the temporary is
// gone.
bool address_log_commit(const char* temporary);

// A run that stopped between setting the old log aside and giving the new
// one its name left only the backup: it becomes the log again. False when a
// backup is there without a log and cannot be put back.
bool address_log_recover();

// Holds the address list for this run (file_hold). FILE_OK also where the
// system has no locks or the list cannot be opened (its reader reports
// that); FILE_BUSY when another run kept it LIST_HOLD_SECONDS long.
int address_list_hold(const char* list);
void address_list_release();

// The files a run reads or writes, as its command line names them: for a
// program that runs the utility beside files of its own (the virtual PC's
// machine file and trace), which must never be one of these.
#pragma once

#include <stdint.h>

// The log's temporary file is no such file: it is created new under a name
// no file has, so it can never be one of the caller's files.
enum RunFileRole : uint8_t { RUN_IMAGE_FILE, RUN_ADDRESS_LIST, RUN_ADDRESS_LOG, RUN_ADDRESS_LOG_BACKUP };

constexpr int RUN_FILES_MAX = 4;

struct RunFile {
    const char* name;  // as the run opens or creates it
    RunFileRole role;
};

struct RunFiles {
    RunFile files[RUN_FILES_MAX];
    int count;
    // The run also writes dump files, named after the cards' addresses as
    // they stand when the dump is made (run_is_dump_file_name).
    bool dumps;
};

// Reads the arguments (program name excluded) as the run will, without
// printing anything, waiting for a key or touching an adapter, and lists the
// files the run will use. Upper-cases arguments in place as the run does, so
// the caller passes a copy. The names stay valid until the next call.
// False when the command line ends the run before any adapter (help, the
// exit-code page, an error): such a run uses no file.
bool run_files(int argc, char** argv, RunFiles& files);

// Whether a name without a folder has the form of a dump file's name:
// eight hexadecimal digits and ".EEP", letter case ignored.
bool run_is_dump_file_name(const char* name);

// File names as DOS sees them on a host whose file system tells letter case
// apart: an existing file is found whatever the case of the name it is given.
#pragma once

#include <stddef.h>

// What a name leads to. Where two or more entries of one folder differ only
// in letter case (factory.img and FACTORY.IMG), a name that matches them is
// ambiguous: DOS could not hold both, and picking one would make the same
// typed name open different files depending on how it was written.
enum DosNameMatch {
    DOS_NAME_NEW,        // nothing of that name: a file created gets the name as typed
    DOS_NAME_FOUND,      // exactly one entry, whatever the case of each component
    DOS_NAME_AMBIGUOUS,  // some component matches more than one entry
};

// Writes into `resolved` the path that `name` leads to when letter case is
// ignored component by component. A component with no match (or more than
// one), and everything after it, is kept as given. Returns false (and an
// empty `resolved`) when the path does not fit.
bool dos_resolve_name(const char* name, char* resolved, size_t capacity, DosNameMatch* match);

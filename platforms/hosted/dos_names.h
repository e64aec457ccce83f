// File names as DOS sees them on a host whose file system tells letter case
// apart: an existing file is found whatever the case of the name it is given.
#pragma once

#include <stddef.h>

// Writes into `resolved` the path that `name` leads to when letter case is
// ignored component by component (an exact spelling is preferred). A
// component with no match, and everything after it, is kept as given, so a
// file about to be created gets the name the user typed. `exists` tells
// whether the resolved path exists. Returns false (and an empty `resolved`)
// when the path does not fit.
bool dos_resolve_name(const char* name, char* resolved, size_t capacity, bool* exists);

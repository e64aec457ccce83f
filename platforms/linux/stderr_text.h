// Messages of the Linux build to standard error. Standard output carries the
// program's own text only, exactly as on every other platform.
#pragma once

void stderr_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The end of a hosted run whose text went to standard output: a run whose
// report was lost (a full disk, a closed descriptor) must not look like one
// that succeeded, whatever the EEPROM operations did.
#pragma once

// `code` when everything written to standard output went out. Otherwise one
// line on standard error, headed by `program`, and EXIT_FILE_PROBLEM: the
// file the operator keeps of the run could not be written.
int hosted_exit_code_after_output(const char* program, int code);

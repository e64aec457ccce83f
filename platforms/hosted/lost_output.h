// The end of a hosted run whose text went to standard output: a run whose
// report was lost (a full disk, a closed descriptor, a reader that went
// away) must not look like one that succeeded, whatever the EEPROM
// operations did.
#pragma once

// Before a hosted program opens or writes anything. A write to a pipe whose
// reader has gone then fails like any other lost output, instead of ending
// the process by SIGPIPE before it has finished its work (a log that dated
// an address, a machine file not yet written back). And a standard
// descriptor the caller left closed is held on /dev/null, read-only: no file
// the program opens takes its number and so receives its output, and
// output to it fails, as to a closed descriptor.
void hosted_prepare_standard_streams();

// `code` when everything written to standard output went out. Otherwise one
// line on standard error, headed by `program`, and EXIT_FILE_PROBLEM: the
// file the operator keeps of the run could not be written.
int hosted_exit_code_after_output(const char* program, int code);

// The same for what a program writes through the C library's standard
// output itself (a help text, a version line): flushed here; `code` when it
// all went out, else the line on standard error and `failure_code`.
int hosted_exit_code_after_stdio(const char* program, int code, int failure_code);

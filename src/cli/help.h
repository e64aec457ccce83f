// The operator's help pages and the page of exit codes. Each prints its text
// and returns the exit code the run ends with.
#pragma once

int show_help_pages();
int show_exit_codes();

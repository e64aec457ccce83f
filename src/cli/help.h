// The operator's help pages and the page of exit codes. Both end the process.
#pragma once

[[noreturn]] void show_help_pages();
[[noreturn]] void show_exit_codes();

// The process exit codes the program produces.
#pragma once

constexpr int EXIT_ALL_DONE = 0;       // also: no arguments, the exit-code page
constexpr int EXIT_BAD_PARAMETER = 3;  // a switch not understood, and after the help pages
constexpr int EXIT_FILE_PROBLEM = 8;   // a file name or MAC text missing or unusable
constexpr int EXIT_WRITE_FAILED = 6;   // a word did not read back as written
constexpr int EXIT_NO_ADAPTER = 10;    // discovery found no supported adapter

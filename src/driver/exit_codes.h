// Process exit codes that the command line and the help pages end with.
#pragma once

constexpr int EXIT_ALL_DONE = 0;       // also: no arguments, the exit-code page
constexpr int EXIT_BAD_PARAMETER = 3;  // a switch not understood, and after the help pages
constexpr int EXIT_FILE_PROBLEM = 8;   // a file name or MAC text missing or unusable

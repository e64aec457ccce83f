// The program's whole run, from the cleared screen to the exit code.
#pragma once

#ifndef KESTON_VERSION_TEXT
#error "The build sets KESTON_VERSION_TEXT (src/identity.cmake)"
#endif
constexpr const char* VERSION_TAG = "[KESTON ver " KESTON_VERSION_TEXT " QX]";
constexpr const char* PROGRAM_TITLE = "Halden HX7310QX Fast Ethernet Controller EEPROM Utility";
constexpr const char* MAKER_NOTICE = "Copyright (c) Halden Networks. For service and production use.";

// Runs the program on the argument list (argv[0] is the program name) and
// returns the exit code; the caller ends the process with it.
int keston_run(int argc, char** argv);

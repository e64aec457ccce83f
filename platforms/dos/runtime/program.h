// What a .COM program built on this runtime defines: its work, given the
// argument list, returning the exit code.
#pragma once

int dos_program(int argc, char** argv);

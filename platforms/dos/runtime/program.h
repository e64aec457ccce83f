// What a .COM program built on this runtime defines: its work, given the
// argument list, returning the exit code.
#pragma once

int dos_program(int argc, char** argv);

// What the runtime tells the program: true when the command line was longer
// than DOS passes and its whole text was not to be had, so that the argument
// list holds the program name alone. A program that acts on its arguments
// must then refuse to run.
bool dos_command_line_cut();

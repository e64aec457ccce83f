// KESTON.COM: the utility itself on the DOS runtime.
#include "app/run.h"
#include "program.h"

int dos_program(int argc, char** argv) { return keston_run(argc, argv); }

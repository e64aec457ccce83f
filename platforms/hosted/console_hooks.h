// What a hosted program can add to the console of the run.
#pragma once

// Called right after every screen clear, so that a program can put a notice
// above the banner that the clear would otherwise wipe away; nullptr: none.
using ConsoleClearHook = void (*)();
void hosted_console_after_clear(ConsoleClearHook hook);

// 0 while everything written to standard output went out; otherwise the
// error number of the first write that failed, after which nothing more was
// written.
int hosted_console_output_error();

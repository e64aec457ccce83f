// What a hosted program can add to the console of the run.
#pragma once

// Called right after every screen clear, so that a program can put a notice
// above the banner that the clear would otherwise wipe away; nullptr: none.
using ConsoleClearHook = void (*)();
void hosted_console_after_clear(ConsoleClearHook hook);

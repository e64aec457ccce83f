// The screen and the keyboard.
#pragma once

#include <stddef.h>

// The console. Text goes out exactly as given ("\n" line ends).
void console_clear();
void console_write(const char* text, size_t length);
// Waits for one key and discards it; the end of input counts as a key.
void console_wait_key();
// The short pause of asking the keyboard whether a key is waiting.
void console_key_status_pause();

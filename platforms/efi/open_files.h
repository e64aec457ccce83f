// The backend's table of open files outlives a run. Where one start of the
// program makes several runs, each run starts with the table empty.
#pragma once

// Closes every file a run left open, committing what was written.
void files_close_all();

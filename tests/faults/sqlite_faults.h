// A program linked with sqlite_faults.cpp defines the SQLite functions the keyed file calls, so
// that each call can fail in turn: the program's own calls (not SQLite's calls of itself) are
// counted in calls, and the one numbered fail_at returns a failure instead of running (0: none
// fails); fired tells that it did.
#pragma once

extern long calls;
extern long fail_at;
extern bool fired;

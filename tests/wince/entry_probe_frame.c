/* A frame of C code, which on some targets has no tables to unwind it by. */

void EntryProbeCallThroughC(void (*call)(void*), void* argument);

void EntryProbeCallThroughC(void (*call)(void*), void* argument) { call(argument); }

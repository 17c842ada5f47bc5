// Linked into every fuzz target. AddressSanitizer keeps, for the life of the process, the call
// stack of every allocation and free in a table of each distinct stack: the recursive readers
// make ever new ones, so a long run grew to a gigabyte and slowed down tenfold while it
// unwound thirty frames for each allocation. Without those stacks (a report still shows where
// the fault happened; run the saved crash input again with ASAN_OPTIONS=malloc_context_size=30
// for where its memory came from) and with a smaller quarantine of freed memory, a run stays
// within a few hundred megabytes however long it goes.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0:quarantine_size_mb=64";
}

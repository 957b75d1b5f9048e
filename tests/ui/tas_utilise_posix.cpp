/*
 * Asks glibc's allocator statistics for the heap's current use.
 */
#include <malloc.h>

#include "tas_utilise.h"

// The fields are size_t; mallinfo's int ones wrap on large heaps.
size_t TasUtilise() { return mallinfo2().uordblks; }

// How many processors the program may run on.
#pragma once

// The processors the process may run on (its affinity, which `taskset` or a job object narrows), at least
// 1; the machine's count where the system can't tell.
int ProcesseursDisponibles();

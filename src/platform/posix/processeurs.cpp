/*
 * Counts the processors in the process's affinity set, or the machine's where that can't be had.
 */
#include "platform/processeurs.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int ProcesseursDisponibles() {
#ifdef __linux__
    cpu_set_t ensemble;
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) return std::max(1, CPU_COUNT(&ensemble));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

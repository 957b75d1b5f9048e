/*
 * Counts the bits set in the process's affinity mask (0b1011 gives 3); a failed call or an empty
 * mask falls back on the machine's count.
 */
#include "platform/processeurs.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

int ProcesseursDisponibles() {
    DWORD_PTR processus = 0, systeme = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processus, &systeme) && processus != 0)
        return std::popcount(static_cast<std::make_unsigned_t<DWORD_PTR>>(processus));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

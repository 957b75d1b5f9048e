#include <windows.h>

#include <vector>

#include "tas_utilise.h"

size_t TasUtilise() {
    // The blocks in use in every heap of the process, the C library's among them.
    std::vector<HANDLE> tas(::GetProcessHeaps(0, nullptr) + 16);
    tas.resize(::GetProcessHeaps(static_cast<DWORD>(tas.size()), tas.data()));
    size_t total = 0;
    for (HANDLE t : tas) {
        if (!::HeapLock(t)) continue;
        PROCESS_HEAP_ENTRY entree{};
        while (::HeapWalk(t, &entree))
            if (entree.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entree.cbData;
        ::HeapUnlock(t);
    }
    return total;
}

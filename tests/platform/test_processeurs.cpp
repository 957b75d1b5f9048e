// The processors the program may run on follow its affinity, as `taskset` narrows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/processeurs.h"

#ifdef __linux__
#include <sched.h>
#endif

TEST(Processeurs, SelonLAffinite) {
    const int tous = ProcesseursDisponibles();
    EXPECT_GE(tous, 1);
    // hardware_concurrency may return 0 when it doesn't know; the floor of 1 keeps the bound
    // valid.
    EXPECT_LE(static_cast<unsigned>(tous), std::max(1u, std::thread::hardware_concurrency()));
#ifdef __linux__
    cpu_set_t avant;
    ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
    // Processor 0 may lie outside the starting mask, so the first allowed one is taken.
    int premier = 0;
    while (!CPU_ISSET(premier, &avant)) ++premier;
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(premier, &un);
    ASSERT_EQ(sched_setaffinity(0, sizeof un, &un), 0);
    const int restreint = ProcesseursDisponibles();
    // Restored before the checks; the last one shows the count isn't cached.
    sched_setaffinity(0, sizeof avant, &avant);
    EXPECT_EQ(restreint, 1);
    EXPECT_EQ(ProcesseursDisponibles(), tous);
#endif
}

// The calling thread's own CPU time, for benchmarks that time two sides in turn: on a machine shared
// with other work, load that comes and goes falls on both sides alike, so their ratio is the figure to
// read.
#pragma once

#include <ctime>

namespace bench {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace bench

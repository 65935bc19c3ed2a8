// A long session: the built-in demo (content/demo/demo.scn) played again and again by one runner in one
// process, as a kiosk or a long test run would. Reports the memory in use and the time per play-through
// at the start and at the end of the session; a bounded session keeps both flat.
//   soak_bench                        300 play-throughs (BUSLINE_SOAK_PLAYS=N for another count)
// Counters: heap_start_MB / heap_end_MB (bytes allocated, after the first and the last play), growth_KB,
// rss_start_MB / rss_end_MB, first_ms / last_ms (median of the first and the last ten plays), drift_pct.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"

namespace {

double residentMB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

double heapMB() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int plays() {
    const char* n = std::getenv("BUSLINE_SOAK_PLAYS");
    int count = n ? std::atoi(n) : 300;
    return std::max(count, 20);
}

// The runner prints every log line and every result; a session of hundreds of plays goes to /dev/null.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

void BM_DemoSoak(benchmark::State& state) {
    const int count = plays();
    auto dir = std::filesystem::temp_directory_path() / ("busline-soak-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::vector<double> ms;
        double heapStart = 0, rssStart = 0, heapEnd = 0, rssEnd = 0;
        int failures = 0;
        {
            runner::Runner::Options options;
            options.engine.dataDir = dir;
            options.echoLog = false;
            runner::Runner r(options);
            const std::string demo = (r.engine().config().contentDir / "demo" / "demo.scn").string();
            QuietStdout quiet;
            for (int i = 0; i < count; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                if (r.runFile(demo) != 0) ++failures;
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                if (i == 0) {
                    heapStart = heapMB();
                    rssStart = residentMB();
                }
            }
            heapEnd = heapMB();
            rssEnd = residentMB();
        }
        double first = median({ms.begin(), ms.begin() + 10});
        double last = median({ms.end() - 10, ms.end()});
        state.counters["plays"] = count;
        state.counters["failed_plays"] = failures;
        state.counters["heap_start_MB"] = heapStart;
        state.counters["heap_end_MB"] = heapEnd;
        state.counters["growth_KB"] = (heapEnd - heapStart) * 1024.0;
        state.counters["rss_start_MB"] = rssStart;
        state.counters["rss_end_MB"] = rssEnd;
        state.counters["first_ms"] = first;
        state.counters["last_ms"] = last;
        state.counters["drift_pct"] = first > 0 ? (last - first) / first * 100.0 : 0;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_DemoSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

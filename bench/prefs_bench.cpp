// Preference store speed: a write with its frame commit, a write inside a frame, reads. The store lives in
// a fresh folder under the system temporary directory, as the data folder would on a player's disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "busline-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
        dir_ = pattern;
        log_.setEcho(false);
        store_ = std::make_unique<engine::PreferenceStore>(dir_ / "prefs.db", log_);
    }
    ~ScratchStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    engine::PreferenceStore& operator*() { return *store_; }
    engine::PreferenceStore* operator->() { return store_.get(); }

private:
    fs::path dir_;
    engine::Log log_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

// Keys shaped like the game's ("level_12_stars", "bus_3_unlocked"...).
std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("level_" + std::to_string(i) + "_stars");
    return keys;
}

void reportLatency(benchmark::State& state, std::vector<double>& samplesUs) {
    if (samplesUs.empty()) return;
    std::sort(samplesUs.begin(), samplesUs.end());
    auto at = [&](double q) { return samplesUs[static_cast<std::size_t>(q * (samplesUs.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samplesUs.back();
}

// One write and the commit of its frame: the cost a script pays when it saves once in a frame.
void BM_SetIntThenEndFrame(benchmark::State& state) {
    ScratchStore store;
    auto keys = makeKeys(100);
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        store->setInt(keys[i % keys.size()], i);
        store->endFrame();
        auto stop = Clock::now();
        if (samples.size() < samples.capacity()) {
            samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        }
        ++i;
    }
    reportLatency(state, samples);
}
BENCHMARK(BM_SetIntThenEndFrame);

// One write inside a frame of ten; the frame's commit is not part of the measured time.
void BM_SetIntWithinFrameOf10(benchmark::State& state) {
    ScratchStore store;
    auto keys = makeKeys(100);
    int i = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        store->setInt(keys[i % keys.size()], i);
        auto stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (++i % 10 == 0) store->endFrame();
    }
}
BENCHMARK(BM_SetIntWithinFrameOf10)->UseManualTime();

// A script writing the value the key already holds, as many do every frame.
void BM_SetIntUnchanged(benchmark::State& state) {
    ScratchStore store;
    store->setInt("music_volume", 7);
    store->endFrame();
    for (auto _ : state) {
        store->setInt("music_volume", 7);
        store->endFrame();
    }
}
BENCHMARK(BM_SetIntUnchanged);

// A write and a flush: what forcing the data to the disk costs (a sync of the log and the database).
void BM_SetIntThenFlush(benchmark::State& state) {
    ScratchStore store;
    int i = 0;
    for (auto _ : state) {
        store->setInt("coins", ++i);
        store->flush();
    }
}
BENCHMARK(BM_SetIntThenFlush)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    ScratchStore store;
    auto keys = makeKeys(1024);
    for (int i = 0; i < 1024; ++i)
        store->setInt(keys[i], i);
    store->endFrame();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[i++ & 1023]));
    }
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
    ScratchStore store;
    auto keys = makeKeys(1024);
    for (int i = 0; i < 512; ++i)
        store->setInt(keys[i], i);
    store->endFrame();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[512 + (i++ & 511)]));
    }
}
BENCHMARK(BM_GetIntAbsent);

// Player names and similar short texts fit the string's own buffer; a longer one needs an allocation.
void BM_GetString(benchmark::State& state) {
    ScratchStore store;
    auto keys = makeKeys(1024);
    const std::string value(static_cast<std::size_t>(state.range(0)), 'n');
    for (int i = 0; i < 1024; ++i)
        store->setString(keys[i], value);
    store->endFrame();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getString(keys[i++ & 1023]));
    }
}
BENCHMARK(BM_GetString)->Arg(12)->Arg(64);

}  // namespace

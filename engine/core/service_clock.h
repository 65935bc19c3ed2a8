// The clock of a simulated platform service (the advertising network, the remote configuration server):
// timers that run in real time, advanced once a frame, and fire in the order they fall due; and answers
// for the game, posted to the main thread and dropped when a new run has begun or the service is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine;

class ServiceClock {
public:
    explicit ServiceClock(Engine& engine) : engine_(engine), alive_(std::make_shared<bool>(true)) {}
    ~ServiceClock() { alive_.reset(); }
    ServiceClock(const ServiceClock&) = delete;
    ServiceClock& operator=(const ServiceClock&) = delete;

    // Seconds of real time since the service was made.
    double now() const { return now_; }
    void after(double seconds, std::function<void()> fire);
    // Moves the clock on and fires what has fallen due; timers added meanwhile wait for a later frame.
    void advance(double realDelta);
    // Runs `fn` on the main thread at the next frame's first step, unless a new run began meanwhile or the
    // service is gone. Safe from any thread.
    void post(std::function<void()> fn);
    // A new run: the timers and answers of the earlier one are forgotten.
    void reset();

    std::uint64_t generation() const { return generation_; }
    // Expires when the service goes: for work on other threads that must not outlive it.
    std::weak_ptr<bool> alive() const { return alive_; }

private:
    struct Timer {
        double due;
        std::uint64_t seq;
        std::function<void()> fire;
    };
    Engine& engine_;
    double now_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Timer> timers_;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine

// Routines are C++20 coroutines that belong to a script:
//
//     engine::Routine toool::load_toolup() {
//         co_await wait(2.0);          // game time: stands still at time scale 0
//         co_await waitRealtime(0.15); // real time: runs on while the game is stopped
//         co_await nextFrame();
//     }
//
// A routine starts at once (it runs to its first wait inside startRoutine), resumes at the routine step of
// the frame, and stops when its script's object is deactivated or destroyed (not when the script is only
// disabled). An error escaping a routine is logged and ends that routine only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Script;
class Scheduler;

class Routine {
public:
    struct promise_type {
        Script* owner = nullptr;
        Scheduler* scheduler = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a suspended routine waits for.
struct WaitRequest {
    enum class Clock { Game, Real, Frame };
    Clock clock = Clock::Game;
    double seconds = 0;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

class Time;
class Log;

// Resumes routines and delayed calls at the routine step of the frame, in the order they fall due.
class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();

    void start(Script& owner, Routine routine);
    void suspend(Routine::Handle h, const WaitRequest& request);
    void invoke(Script& owner, double delaySeconds, std::function<void()> call);

    // Deactivation: the script's routines stop, its delayed calls stay.
    void stopRoutines(const Script& owner);
    // Destruction: routines and delayed calls both go.
    void discardAll(const Script& owner);
    void cancelInvokes(const Script& owner);

    void resumeDue();
    void clear();
    std::size_t routineCount() const;
    std::size_t invokeCount() const;

private:
    struct Entry {
        Routine::Handle routine;
        std::function<void()> call;
        const Script* owner = nullptr;
        std::shared_ptr<Handle> ownerAlive;
        WaitRequest::Clock clock = WaitRequest::Clock::Game;
        double due = 0;
        std::uint64_t dueFrame = 0;
        std::uint64_t seq = 0;
        bool dead = false;
    };
    bool isDue(const Entry& e) const;
    void run(Routine::Handle h);
    void finish(Routine::Handle h);
    void cancel(Entry& e);
    void compact();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::vector<Routine::Handle> running_;
    std::vector<Routine::Handle> cancelledWhileRunning_;
    std::uint64_t nextSeq_ = 0;
    bool resuming_ = false;
};

}  // namespace engine

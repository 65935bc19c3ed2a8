/*
 * Runs coroutine routines and delayed calls for scripts, one step per frame. A routine passed to
 * start runs at once; each wait hands its handle to suspend, which stores an entry, and resumeDue
 * later picks the due entries and continues them through run. A stopped entry is marked dead first
 * and erased by compact, which the stop calls skip while resumeDue walks the list by index. The
 * scheduler owns every coroutine frame it has taken over, so each path ends in exactly one
 * destroy.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) { h.promise().scheduler->suspend(h, request); }

Scheduler::~Scheduler() { clear(); }

void Scheduler::start(Script& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // The body has not begun yet (initial_suspend holds it), and its first wait reads the
    // scheduler from the promise, so both pointers must be set before run.
    h.promise().owner = &owner;
    h.promise().scheduler = this;
    // A script whose object is not active in the scene cannot run routines.
    if (!owner.object().activeInHierarchy() || !owner.alive()) {
        h.destroy();
        return;
    }
    run(h);
}

void Scheduler::suspend(Routine::Handle h, const WaitRequest& request) {
    Entry e;
    e.routine = h;
    e.owner = h.promise().owner;
    e.ownerAlive = e.owner->handle();
    e.clock = request.clock;
    e.seq = nextSeq_++;
    switch (request.clock) {
        case WaitRequest::Clock::Game: e.due = time_.gameTime() + request.seconds; break;
        case WaitRequest::Clock::Real: e.due = time_.realTime() + request.seconds; break;
        case WaitRequest::Clock::Frame: e.dueFrame = time_.frameCount() + 1; break;
    }
    // Anything suspended during the routine step waits at least until the next frame's step.
    if (resuming_) e.dueFrame = std::max(e.dueFrame, time_.frameCount() + 1);
    entries_.push_back(std::move(e));
}

void Scheduler::invoke(Script& owner, double delaySeconds, std::function<void()> call) {
    Entry e;
    e.call = std::move(call);
    e.owner = &owner;
    e.ownerAlive = owner.handle();
    e.clock = WaitRequest::Clock::Game;
    e.due = time_.gameTime() + delaySeconds;
    e.seq = nextSeq_++;
    if (resuming_) e.dueFrame = time_.frameCount() + 1;
    entries_.push_back(std::move(e));
}

void Scheduler::run(Routine::Handle h) {
    // A stack, since a running routine may start another one. While a handle is on it, stopping
    // its script must not destroy the frame, because its code is still executing.
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    auto cancelled = std::find(cancelledWhileRunning_.begin(), cancelledWhileRunning_.end(), h);
    if (cancelled != cancelledWhileRunning_.end()) {
        cancelledWhileRunning_.erase(cancelled);
        // The routine may have queued a new wait before control came back. That entry loses its
        // handle here, or a later cancel would destroy the frame a second time.
        for (auto& e : entries_)
            if (e.routine == h && !e.dead) e.dead = true, e.routine = nullptr;
        h.destroy();
        return;
    }
    if (h.done()) finish(h);
}

void Scheduler::finish(Routine::Handle h) {
    auto& promise = h.promise();
    if (promise.error) {
        Script* owner = promise.owner;
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            owner->engine().reportError(*owner, "routine", e.what());
        } catch (...) {
            owner->engine().reportError(*owner, "routine", "unknown error");
        }
    }
    // The error text is read before this, as the exception is held by the promise inside the
    // frame. final_suspend keeps a finished frame alive until it is destroyed by hand.
    h.destroy();
}

void Scheduler::cancel(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    if (e.routine) {
        if (std::find(running_.begin(), running_.end(), e.routine) != running_.end())
            cancelledWhileRunning_.push_back(e.routine);
        else
            e.routine.destroy();
        e.routine = nullptr;
    }
    e.call = nullptr;
}

void Scheduler::stopRoutines(const Script& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && e.routine) cancel(e);
    // A routine of this script that is running right now (it deactivated its own object) stops at its
    // next wait.
    for (auto h : running_)
        if (h.promise().owner == &owner &&
            std::find(cancelledWhileRunning_.begin(), cancelledWhileRunning_.end(), h) == cancelledWhileRunning_.end())
            cancelledWhileRunning_.push_back(h);
    if (!resuming_) compact();
}

void Scheduler::discardAll(const Script& owner) {
    stopRoutines(owner);
    cancelInvokes(owner);
}

void Scheduler::cancelInvokes(const Script& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && !e.routine) cancel(e);
    if (!resuming_) compact();
}

bool Scheduler::isDue(const Entry& e) const {
    if (e.dead) return false;
    if (e.dueFrame > time_.frameCount()) return false;
    // Absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1.0, and a
    // wait due at 1.0 should still end there.
    constexpr double kEpsilon = 1e-9;
    switch (e.clock) {
        case WaitRequest::Clock::Game: return time_.gameTime() + kEpsilon >= e.due;
        case WaitRequest::Clock::Real: return time_.realTime() + kEpsilon >= e.due;
        case WaitRequest::Clock::Frame: return true;
    }
    return false;
}

void Scheduler::resumeDue() {
    // Collect what is due now, in the order it fell due; entries added meanwhile wait for the next frame
    // (they are only appended while resuming, so the indices stay valid).
    struct Due {
        double at;
        std::uint64_t seq;
        std::size_t index;
        bool operator<(const Due& o) const { return at != o.at ? at < o.at : seq < o.seq; }
    };
    std::vector<Due> order;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (isDue(entries_[i]))
            order.push_back({entries_[i].clock == WaitRequest::Clock::Frame ? -1.0 : entries_[i].due,
                             entries_[i].seq, i});
    if (order.empty()) return;
    std::sort(order.begin(), order.end());
    resuming_ = true;
    for (const Due& d : order) {
        Entry& e = entries_[d.index];
        if (e.dead) continue;
        if (!e.ownerAlive || !e.ownerAlive->target) {
            cancel(e);
            continue;
        }
        // Marked dead and emptied before the code runs, because that code can append entries and
        // move the vector's storage. The reference e is not used after the run or the call.
        e.dead = true;
        if (e.routine) {
            Routine::Handle h = e.routine;
            e.routine = nullptr;
            run(h);
        } else {
            auto call = std::move(entries_[d.index].call);
            Script& script = *const_cast<Script*>(entries_[d.index].owner);
            script.engine().guarded(script, "delayed call", call);
        }
    }
    resuming_ = false;
    compact();
}

void Scheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void Scheduler::clear() {
    for (auto& e : entries_) cancel(e);
    entries_.clear();
}

std::size_t Scheduler::routineCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead && e.routine; });
}

std::size_t Scheduler::invokeCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead && !e.routine; });
}

}  // namespace engine

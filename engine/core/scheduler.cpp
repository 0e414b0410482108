/*
 * Runs timed calls and routines, both tied to an owning component. Invokes are ordered by due
 * time, then sequence number, and invokeKeys_ leads from a handle to its key; the two maps change
 * together. A routine's wait writes its condition into the RoutineState, which Run tests before
 * resuming it. During Run, entries are only marked stopped; DropDead destroys them afterwards, so
 * a routine can stop itself.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
// The state is shared by a chain of nested routines, so current becomes the innermost one and Run
// resumes that directly. At time 12.0, WaitSeconds(0.5) gives wakeAt 12.5.
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState* st = h.promise().state;
    st->current = h;
    st->wait = kind;
    st->frame = Time::frameCount;
    if (kind == WaitKind::Scaled) st->wakeAt = Time::time + seconds;
    if (kind == WaitKind::Unscaled) st->wakeAt = Time::unscaledTime + seconds;
    st->until = std::move(until);
}
}  // namespace detail

Scheduler::~Scheduler() {
    Clear();
}

// A negative period means one call only. The handle stays the same when a repeat gets a new key.
InvokeHandle Scheduler::Invoke(Component* owner, std::string name, std::function<void()> fn,
                               double delay, double period) {
    InvokeHandle id = ++seq_;
    Key k{Time::time + std::max(0.0, delay), ++seq_};
    invokes_.emplace(k, Call{id, owner, Ref<Component>(owner), std::move(name),
                             std::make_shared<std::function<void()>>(std::move(fn)), period});
    invokeKeys_[id] = k;
    return id;
}

void Scheduler::Cancel(InvokeHandle h) {
    auto it = invokeKeys_.find(h);
    if (it == invokeKeys_.end()) return;
    invokes_.erase(it->second);
    invokeKeys_.erase(it);
}

void Scheduler::CancelAll(const Component* owner) {
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->second.ownerKey == owner) {
            invokeKeys_.erase(it->second.id);
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::CancelNamed(const Component* owner, std::string_view name) {
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->second.ownerKey == owner && it->second.name == name) {
            invokeKeys_.erase(it->second.id);
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& kv) {
        return kv.second.ownerKey == owner && kv.second.name == name;
    });
}

bool Scheduler::IsInvoking(const Component* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& kv) { return kv.second.ownerKey == owner; });
}

// Returns 0 for an empty routine. The promise gets its state before the first resume because a
// wait writes through it. A routine that ends without waiting is never listed, so its handle
// reports not running.
RoutineHandle Scheduler::Start(Component* owner, Routine r) {
    if (!r) return 0;
    auto state = std::make_unique<detail::RoutineState>();
    r.handle().promise().state = state.get();
    state->current = r.handle();
    RoutineHandle id = nextRoutine_++;
    // Runs synchronously up to the first wait, like a plain call.
    state->current.resume();
    if (state->done) return id;
    routines_.push_back(Entry{id, owner, Ref<Component>(owner), std::move(r), std::move(state)});
    return id;
}

void Scheduler::Stop(RoutineHandle h) {
    for (auto& e : routines_)
        if (e.id == h) e.stopped = true;
    if (!running_) DropDead();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : routines_)
        if (e.ownerKey == owner) e.stopped = true;
    if (!running_) DropDead();
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const Entry& e) { return e.id == h && !e.stopped; });
}

// How long the caller may idle before work here can fall due, at most maxSeconds. With a limit of
// 1, a real-time wait ending in 0.3 s gives 0.3. At time scale 0, invokes and scaled waits are
// ignored because the game clock stands still.
double Scheduler::IdleFor(double maxSeconds) const {
    const bool gameClock = Time::timeScale > 0;
    if (gameClock && !invokes_.empty()) return 0;
    double idle = maxSeconds;
    for (const Entry& e : routines_) {
        if (e.stopped || !e.owner) continue;
        switch (e.state->wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
            case detail::WaitKind::Until:
                return 0;
            case detail::WaitKind::Scaled:
                if (gameClock) return 0;
                break;
            case detail::WaitKind::Unscaled:
                idle = std::min(idle, std::max(0.0, e.state->wakeAt - Time::unscaledTime));
                break;
        }
    }
    return idle;
}

void Scheduler::Run() {
    running_ = true;
    ranLast_ = 0;
    const double now = Time::time;
    while (!invokes_.empty()) {
        auto it = invokes_.begin();
        if (it->first.first > now) break;
        Key k = it->first;
        Call c = std::move(it->second);
        invokes_.erase(it);
        invokeKeys_.erase(c.id);
        if (!c.owner) continue;
        // The copy keeps the function alive if the call cancels its own entry.
        auto fn = c.fn;
        // Repeats step from their due time, not from now: due at 1.0 with period 0.5 and now at
        // 2.2, it runs for 1.0, 1.5 and 2.0, then waits for 2.5. The 1e-4 minimum makes a zero
        // period advance too.
        if (c.period >= 0) {
            // Re-armed before the call so that the call may cancel itself.
            Key next{k.first + std::max(c.period, 1e-4), ++seq_};
            invokeKeys_[c.id] = next;
            invokes_.emplace(next, std::move(c));
        }
        ++ranLast_;
        (*fn)();
    }

    // Routines started during this loop lie past n. Entries are reached by index because such a
    // start may reallocate the vector.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || !routines_[i].owner) continue;
        detail::RoutineState* st = routines_[i].state.get();
        if (st->frame >= Time::frameCount) continue;  // suspended during this frame
        bool ready = false;
        switch (st->wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
                ready = true;
                break;
            case detail::WaitKind::Scaled:
                ready = Time::time >= st->wakeAt;
                break;
            case detail::WaitKind::Unscaled:
                ready = Time::unscaledTime >= st->wakeAt;
                break;
            case detail::WaitKind::Until:
                ready = !st->until || st->until();
                break;
        }
        if (!ready) continue;
        // Reset before resuming, since the routine's next wait fills these fields during resume().
        st->wait = detail::WaitKind::None;
        st->until = nullptr;
        ++ranLast_;
        st->current.resume();
        if (st->done) routines_[i].stopped = true;
    }
    running_ = false;
    DropDead();
}

void Scheduler::DropDead() {
    if (running_) return;
    // Moved out first: destroying a routine's frame may run destructors that start or stop others.
    std::vector<Entry> dead;
    for (auto& e : routines_)
        if (e.stopped || !e.owner) dead.push_back(std::move(e));
    if (dead.empty()) return;
    // Moving an entry out leaves its routine empty, which marks the ones to erase; Start never
    // lists an empty one.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const Entry& e) { return !e.routine; }),
                    routines_.end());
    dead.clear();
}

void Scheduler::Clear() {
    invokes_.clear();
    invokeKeys_.clear();
    std::vector<Entry> all = std::move(routines_);
    routines_.clear();
    all.clear();
}

}  // namespace engine

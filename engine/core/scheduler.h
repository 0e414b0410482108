#pragma once
// Delayed calls and routines of one scene's components.
//
// Delayed calls run on the scaled clock in order of due time, ties in the order they were made.
// A repeating call that fell behind (a long frame) catches up within the same frame. Calls and
// routines belong to a component and are dropped when it is destroyed; a disabled component keeps
// them. Routines also end when their object is deactivated.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

using InvokeHandle = uint64_t;
using RoutineHandle = uint64_t;

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    InvokeHandle Invoke(Component* owner, std::string name, std::function<void()> fn, double delay,
                        double period /* <0: once */);
    void Cancel(InvokeHandle h);
    void CancelAll(const Component* owner);
    void CancelNamed(const Component* owner, std::string_view name);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool IsInvoking(const Component* owner) const;

    RoutineHandle Start(Component* owner, Routine r);
    void Stop(RoutineHandle h);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle h) const;

    // Runs due delayed calls, then resumes routines whose waits are over.
    void Run();
    // Drops everything of components that no longer exist.
    void DropDead();
    void Clear();

    // Seconds of real time until something here may next run, when nothing runs before then:
    // 0 while a routine waits for the next frame or a condition, or the game clock runs with
    // calls or game-time waits pending; a real-time wait gives its remaining time; maxSeconds
    // when nothing is due. The frame loop sleeps that long while the scene stands still.
    double IdleFor(double maxSeconds) const;
    // Delayed calls and routine steps run by the last Run.
    int ranLastRun() const { return ranLast_; }

    size_t pendingInvokeCount() const { return invokes_.size(); }
    size_t routineCount() const { return routines_.size(); }

  private:
    struct Call {
        InvokeHandle id;
        const Component* ownerKey;
        Ref<Component> owner;
        std::string name;
        std::shared_ptr<std::function<void()>> fn;
        double period;
    };
    using Key = std::pair<double, uint64_t>;  // due time, sequence
    std::map<Key, Call> invokes_;
    std::unordered_map<InvokeHandle, Key> invokeKeys_;
    uint64_t seq_ = 0;

    struct Entry {
        RoutineHandle id;
        const Component* ownerKey;
        Ref<Component> owner;
        Routine routine;
        std::unique_ptr<detail::RoutineState> state;
        bool stopped = false;
    };
    std::vector<Entry> routines_;
    RoutineHandle nextRoutine_ = 1;
    bool running_ = false;
    int ranLast_ = 0;
};

}  // namespace engine

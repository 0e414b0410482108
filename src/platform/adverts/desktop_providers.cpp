/*
 * Imitates two advert networks with one in-game break. Provider A is a clock threshold that each
 * finished break moves forward. Provider B goes from loading to loaded to used up, with those
 * flags under one mutex, and sends its events through a worker thread that sleeps until the front
 * job is due.
 */
#include "platform/adverts/desktop_providers.h"

#include <utility>

#include "engine/core/time.h"
#include "platform/adverts/rewarded_break.h"

namespace game {

DesktopProviderA::DesktopProviderA() : readyAt_(engine::Time::unscaledTime + kWarmUp) {}

bool DesktopProviderA::IsReady(const std::string& placement) const {
    // One break at a time; a break torn down with its scene frees the provider too.
    return !placement.empty() && !RewardedBreak::Showing() &&
           engine::Time::unscaledTime >= readyAt_;
}

void DesktopProviderA::Show(const std::string& placement, std::function<void(AdResult)> done) {
    if (!IsReady(placement)) {
        done(AdResult::Failed);
        return;
    }
    const bool opened = RewardedBreak::Open([this, done](bool watched) {
        // Set before done runs, so a callback that asks IsReady at once gets false. A break ending
        // at clock 20 makes A ready again at 24.
        readyAt_ = engine::Time::unscaledTime + kAfterBreak;
        done(watched ? AdResult::Finished : AdResult::Skipped);
    });
    if (!opened) done(AdResult::Failed);
}

DelayedWorker::DelayedWorker() : thread_([this] { Run(); }) {}

// The flag is set under the lock so that Run cannot miss it between its test and its wait. A job
// already running is finished first; those still queued are dropped.
DelayedWorker::~DelayedWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DelayedWorker::Post(std::chrono::milliseconds delay, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::chrono::steady_clock::now() + delay, std::move(job));
    }
    wake_.notify_all();
}

// Only the front job's time is watched, so jobs run in posting order: one posted with no delay
// waits behind an earlier one due in 1500 ms.
void DelayedWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.front().first;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(jobs_.front().second);
        jobs_.pop_front();
        // A job may post the next one.
        lock.unlock();
        job();
        lock.lock();
    }
}

void DesktopProviderB::Subscribe(ProviderBEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

void DesktopProviderB::Load(const std::string& unitId) {
    {
        std::lock_guard lock(mutex_);
        if (loading_ || loaded_) return;
        loading_ = true;
    }
    worker_.Post(kLoading, [this, ok = !unitId.empty()] {
        std::function<void()> event;
        {
            std::lock_guard lock(mutex_);
            loading_ = false;
            loaded_ = ok;
            // Copied under the lock but called after it is released, as a handler may call Load or
            // IsLoaded, which take the same mutex.
            event = ok ? events_.loaded : events_.failedToLoad;
        }
        if (event) event();
    });
}

bool DesktopProviderB::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void DesktopProviderB::Show() {
    ProviderBEvents e;
    {
        std::lock_guard lock(mutex_);
        if (!loaded_) return;
        loaded_ = false;
        e = events_;
    }
    // The video is used up whatever happens; its events come from the provider's thread.
    const bool opened = RewardedBreak::Open([this, e](bool watched) {
        worker_.Post(std::chrono::milliseconds(0), [e, watched] {
            // The reward goes before the close, in one job, so a listener knows by the close
            // whether it was earned.
            if (watched && e.rewarded) e.rewarded();
            if (e.closed) e.closed();
        });
    });
    if (!opened)
        worker_.Post(std::chrono::milliseconds(0), [e] {
            if (e.closed) e.closed();
        });
}

}  // namespace game

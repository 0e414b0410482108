/*
 * Moves work from other threads onto the main thread through one mutex-guarded queue. The frame
 * hook pumps the installed client and then empties the queue, and work posted before the hook
 * exists simply waits there.
 */
#include "platform/game_services/game_services.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/app/app.h"

namespace game {

namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void GameServices::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(work));
}

void GameServices::RunMainThreadWork() {
    // Pump comes first, so work the client posts while it answers still runs in this frame.
    if (IGameServices* s = Get()) s->Pump();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(QueueMutex());
        work.swap(Queue());
    }
    // Outside the lock: the work may post more, which waits for the next frame.
    for (auto& w : work)
        w();
}

void GameServices::InstallFrameHook() {
    // Static, so that every call hands over the same marker.
    static std::weak_ptr<int> installed;
    engine::App::AddInputHookOnce(installed, [](engine::Scene&) { RunMainThreadWork(); });
}

void GameServices::DropMainThreadWork() {
    std::lock_guard lock(QueueMutex());
    Queue().clear();
}

}  // namespace game

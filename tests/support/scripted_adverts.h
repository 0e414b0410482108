#pragma once
// Scripted advert providers for tests: readiness set by the test, results answered from a
// script, and provider B's events fired when the test says (from any thread it likes).

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adverts/ad_manager.h"

namespace testing_support {

class ScriptedProviderA : public game::IRewardedProviderA {
  public:
    bool initialised = true;
    bool ready = false;
    // Readiness once a show is over (a network often needs a while for the next one).
    bool readyAfterShow = true;
    // Answers to the next shows, in order; Finished once the script runs out.
    std::deque<game::AdResult> results;
    int shows = 0;

    bool IsInitialized() const override { return initialised; }
    bool IsReady(const std::string& placement) const override {
        return ready && placement == game::AdManager::kPlacement;
    }
    void Show(const std::string&, std::function<void(game::AdResult)> done) override {
        ++shows;
        game::AdResult r = game::AdResult::Finished;
        if (!results.empty()) {
            r = results.front();
            results.pop_front();
        }
        ready = readyAfterShow;
        done(r);
    }
};

class ScriptedProviderB : public game::IRewardedProviderB {
  public:
    void Subscribe(game::ProviderBEvents e) override {
        std::lock_guard lock(mutex);
        events = std::move(e);
    }
    void Load(const std::string&) override {
        std::lock_guard lock(mutex);
        ++loads;
    }
    bool IsLoaded() const override {
        std::lock_guard lock(mutex);
        return loaded;
    }
    void Show() override {
        std::lock_guard lock(mutex);
        ++shows;
        loaded = false;
    }
    // The loaded event, as after a Load.
    void FinishLoading() {
        std::function<void()> e;
        {
            std::lock_guard lock(mutex);
            loaded = true;
            e = events.loaded;
        }
        if (e) e();
    }
    // What the provider sends when its advert ends: rewarded (when watched) and then closed.
    void End(bool watched) {
        game::ProviderBEvents e;
        {
            std::lock_guard lock(mutex);
            e = events;
        }
        if (watched && e.rewarded) e.rewarded();
        if (e.closed) e.closed();
    }

    mutable std::mutex mutex;
    game::ProviderBEvents events;
    bool loaded = false;
    int loads = 0, shows = 0;
};

// Installs a scripted pair for the test's life and takes it out again.
struct ScriptedAdverts {
    ScriptedAdverts()
        : a(std::make_shared<ScriptedProviderA>()), b(std::make_shared<ScriptedProviderB>()) {
        game::AdManager::Reset();
        game::AdManager::Install(a, b);
    }
    ~ScriptedAdverts() { game::AdManager::Reset(); }
    std::shared_ptr<ScriptedProviderA> a;
    std::shared_ptr<ScriptedProviderB> b;
};

}  // namespace testing_support

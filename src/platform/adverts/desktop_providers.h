#pragma once
// The desktop's two advert providers, both showing the game's own rewarded break. Their
// readiness varies as a network's does: A is ready a few seconds after start and after each
// break; B loads for a moment after each request and sends its events from a worker thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/adverts/rewarded_providers.h"

namespace game {

// A counts on the engine's real clock, so that a replayed run sees it ready on the same frames.
class DesktopProviderA : public IRewardedProviderA {
  public:
    static constexpr double kWarmUp = 3, kAfterBreak = 4;

    DesktopProviderA();
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(AdResult)> done) override;

  private:
    double readyAt_;
};

// Provider A absent but started, so that B alone may load (B's requests wait for A's start).
class InitialisedOnlyProvider : public IRewardedProviderA {
  public:
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&, std::function<void(AdResult)> done) override {
        done(AdResult::Failed);
    }
};

// Runs jobs one after another on its own thread, each after its delay.
class DelayedWorker {
  public:
    DelayedWorker();
    ~DelayedWorker();
    void Post(std::chrono::milliseconds delay, std::function<void()> job);

  private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

class DesktopProviderB : public IRewardedProviderB {
  public:
    static constexpr std::chrono::milliseconds kLoading{1500};

    void Subscribe(ProviderBEvents events) override;
    void Load(const std::string& unitId) override;
    bool IsLoaded() const override;
    void Show() override;

  private:
    mutable std::mutex mutex_;
    ProviderBEvents events_;
    bool loading_ = false, loaded_ = false;
    // Last, so that it stops before the rest goes.
    DelayedWorker worker_;
};

}  // namespace game

#pragma once
// What the advert facade needs of the two rewarded-video providers. Provider A answers each
// show with a result for its placement; provider B loads one video for a unit, shows it, and
// reports through events that may arrive on any thread.

#include <functional>
#include <string>

namespace game {

// A show's outcome: Failed (nothing shown), Skipped (closed early), Finished (watched).
enum class AdResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// Show options: where a provider's result goes.
struct ShowOptions {
    std::function<void(AdResult)> resultCallback;
};

class IRewardedProviderA {
  public:
    virtual ~IRewardedProviderA() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Calls done exactly once, on the main thread.
    virtual void Show(const std::string& placement, std::function<void(AdResult)> done) = 0;
};

// Events of provider B; each may be called from a thread of the provider's own.
struct ProviderBEvents {
    std::function<void()> loaded, failedToLoad, opening, started, rewarded, closed,
        leavingApplication;
};

class IRewardedProviderB {
  public:
    virtual ~IRewardedProviderB() = default;
    // Set once, before the first Load.
    virtual void Subscribe(ProviderBEvents events) = 0;
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

}  // namespace game

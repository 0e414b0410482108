/*
 * Shares rewarded videos between two providers, either of which may be absent. Install stores
 * them, subscribes to B's events and asks B for a first video; Show stores the callbacks, and
 * ReShow picks a provider, taking turns where it can. A's result comes through the callback given
 * to its Show, B's through the subscribed events, which read the stored options under the mutex.
 */
#include "platform/adverts/ad_manager.h"

#include <utility>

#include "platform/settings/game_settings.h"

namespace game {

AdManager& AdManager::GetInstance() {
    static AdManager instance;
    return instance;
}

void AdManager::Install(std::shared_ptr<IRewardedProviderA> a,
                        std::shared_ptr<IRewardedProviderB> b) {
    AdManager& m = GetInstance();
    m.tavro_ = std::move(a);
    m.rewardBasedVideo = std::move(b);
    m.unitId_ = GameSettings::Get().rewardedUnitId;
    // Must precede the request below, which sets the flag again.
    bVideoLoading = false;
    if (IRewardedProviderB* video = m.rewardBasedVideo.get()) {
        ProviderBEvents e;
        e.loaded = [] { bVideoLoading = false; };
        e.failedToLoad = [] { bVideoLoading = false; };
        e.rewarded = [] { GetInstance().OnRewarded(); };
        e.closed = [] { GetInstance().OnClosed(); };
        video->Subscribe(std::move(e));
    }
    // Comes after Subscribe, so the events of this first load have their handlers in place.
    m.RequestRewardBasedVideo();
}

void AdManager::Reset() {
    AdManager& m = GetInstance();
    m.tavro_.reset();
    m.rewardBasedVideo.reset();
    {
        std::lock_guard lock(m.optMutex_);
        m.opt_Tavro = {};
        m.opt_Admob = {};
    }
    bVideoLoading = false;
    bTavroFirst = true;
}

void AdManager::RequestRewardBasedVideo() {
    // B's requests wait for A's start, as the two libraries must come up in that order.
    if (!tavro_ || !tavro_->IsInitialized() || !rewardBasedVideo) return;
    // Set before Load, so an event raised during that call can still clear it.
    bVideoLoading = true;
    rewardBasedVideo->Load(unitId_);
}

bool AdManager::IsReady() {
    AdManager& m = GetInstance();
    const bool bLoaded = m.rewardBasedVideo && m.rewardBasedVideo->IsLoaded();
    // Asking about readiness also starts a load when B has no video and none is pending.
    if (!bLoaded && !bVideoLoading) m.RequestRewardBasedVideo();
    return (m.tavro_ && m.tavro_->IsReady(kPlacement)) || bLoaded;
}

void AdManager::Show(ShowOptions a, ShowOptions b) {
    AdManager& m = GetInstance();
    {
        std::lock_guard lock(m.optMutex_);
        m.opt_Tavro = std::move(a);
        m.opt_Admob = std::move(b);
    }
    ReShow();
}

void AdManager::ReShow() {
    AdManager& m = GetInstance();
    const bool aReady = m.tavro_ && m.tavro_->IsReady(kPlacement);
    const bool bLoaded = m.rewardBasedVideo && m.rewardBasedVideo->IsLoaded();
    std::function<void(AdResult)> a;
    {
        // Copied under the lock but called after it is released, so the callback may itself call
        // Show.
        std::lock_guard lock(m.optMutex_);
        a = m.opt_Tavro.resultCallback;
    }
    auto showA = [&] {
        // Captures the callback by value, so it stays valid if the result arrives after ReShow has
        // returned.
        m.tavro_->Show(kPlacement, [a](AdResult r) {
            if (a) a(r);
        });
    };
    // The turn passes only when the provider whose turn it is shows. If A is due but not ready, B
    // fills in and A stays first next time.
    if (bTavroFirst) {
        if (aReady) {
            bTavroFirst = false;
            showA();
            return;
        }
        if (bLoaded) {
            m.rewardBasedVideo->Show();
            return;
        }
    } else {
        if (bLoaded) {
            bTavroFirst = true;
            m.rewardBasedVideo->Show();
            return;
        }
        if (aReady) {
            showA();
            return;
        }
    }
    // With neither provider ready, the failure goes to A's callback alone.
    if (a) a(AdResult::Failed);
}

// Returns a copy, so callers run the callback without holding the lock.
ShowOptions AdManager::AdmobOptions() {
    std::lock_guard lock(optMutex_);
    return opt_Admob;
}

void AdManager::OnRewarded() {
    if (auto cb = AdmobOptions().resultCallback) cb(AdResult::Finished);
}

void AdManager::OnClosed() {
    RequestRewardBasedVideo();
    if (auto cb = AdmobOptions().resultCallback) cb(AdResult::Failed);
}

}  // namespace game

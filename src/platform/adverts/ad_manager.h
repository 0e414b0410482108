#pragma once
// The rewarded-advert facade over the two providers. It alternates between them: the one tried
// first serves an advert, then the other is tried first; one that cannot show is skipped without
// changing the order. With no providers installed no advert is ever ready.
//
// Provider B's events may come from another thread: the facade's flags are atomic, the stored
// options are guarded, and B's result callbacks run on whatever thread the event came on, so a
// caller's B callback must only record the result for the main thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adverts/rewarded_providers.h"

namespace game {

class AdManager {
  public:
    static constexpr const char* kPlacement = "rewardedVideo";

    static AdManager& GetInstance();
    // An advert of either provider can be shown now (asks B for a video when it has none).
    static bool IsReady();
    static void Show(ShowOptions a, ShowOptions b);
    // Shows again with the last options.
    static void ReShow();

    // Puts the providers in place (the game at start, tests with scripted ones); either may be
    // null. Requests B's first video.
    static void Install(std::shared_ptr<IRewardedProviderA> a,
                        std::shared_ptr<IRewardedProviderB> b);
    // Back to no providers and the first order (tests).
    static void Reset();

    static inline std::atomic<bool> bVideoLoading{false};
    static inline std::atomic<bool> bTavroFirst{true};

  private:
    void RequestRewardBasedVideo();
    void OnRewarded();
    void OnClosed();
    ShowOptions AdmobOptions();

    std::shared_ptr<IRewardedProviderA> tavro_;
    std::shared_ptr<IRewardedProviderB> rewardBasedVideo;
    std::string unitId_;
    std::mutex optMutex_;
    ShowOptions opt_Tavro;
    ShowOptions opt_Admob;
};

}  // namespace game

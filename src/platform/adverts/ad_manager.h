#pragma once
// The rewarded-advert facade. The game only asks whether an advert can be shown now; the
// providers that show them on this platform come with the bonus buttons, and until one is
// installed no advert is ever ready, so every screen keeps its advert-less layout.

#include <functional>

namespace game {

class AdManager {
  public:
    static AdManager& GetInstance();
    // An advert of either provider can be shown now.
    static bool IsReady();

    // What IsReady asks (a provider's readiness; tests install their own). Empty: none is ready.
    static inline std::function<bool()> readiness;
};

}  // namespace game

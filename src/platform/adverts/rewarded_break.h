#pragma once
// The desktop's rewarded break: a full-screen overlay, the last child of the scene's "Canvas" so
// that it covers everything (the fader included), with a little train crossing a landscape, a
// countdown on the real clock (the game is frozen meanwhile) and a close button. Running out the
// countdown earns the reward; closing early is a skip. While it shows it takes every tap, and
// the level's back key does nothing (Showing()).

#include <functional>

#include "engine/core/component.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class RewardedBreak : public engine::Component {
  public:
    static constexpr float kSeconds = 5;

    // Opens a break on the active scene; done(true) when watched, done(false) when closed
    // early. Returns false (done not called) when there is no canvas to show it on.
    static bool Open(std::function<void(bool watched)> done);
    static bool Showing() { return open_ > 0; }

    void Update() override;
    void OnDestroy() override;
    // The close button.
    void Close();

    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::ui::RectTransform> train;

  private:
    void Finish(bool watched);

    std::function<void(bool)> done_;
    double left_ = kSeconds;
    bool over_ = false;
    static inline int open_ = 0;
};

}  // namespace game

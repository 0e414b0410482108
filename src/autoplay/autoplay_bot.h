#pragma once
// The autoplay player: a simple bot that plays whatever is on screen through the same input a
// player makes, queued on a headless backend (so a recording of the run holds every gesture and
// replays it exactly). It drags pieces from the rail buttons onto cells where the piece may be
// laid, taps junction arrows and traffic lights, calls a repair train after a crash, uses the
// removal tool and the bonuses now and then, and taps through dialogs, panels, the hangar's story
// and tutorials (through an OverlaySource, autoplay/tutorial_tapper.h).
//
// Its choices come from its own generator, seeded by the caller, never from engine::Random: the
// game's random sequence is the same whether the bot plays or a recording is replayed.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "autoplay/tutorial_tapper.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class HeadlessBackend;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class AutoplayBot {
  public:
    AutoplayBot(engine::HeadlessBackend& input, uint64_t seed);

    void SetOverlaySource(OverlaySource source) { overlay_ = std::move(source); }
    // Once a frame, after the frame ran: looks at the scene and queues the next gesture when
    // the last one has been played and its pause is over.
    void Step(engine::Scene& s);
    // How many gestures of each kind were made, as "kind n, kind n, ...".
    std::string Summary() const;

  private:
    using Plan = std::function<bool(engine::Scene&)>;

    bool Modal(engine::Scene& s);
    bool Hangar(engine::Scene& s);
    void Level(engine::Scene& s);
    bool DragPiece(engine::Scene& s);
    bool TapWorld(engine::Scene& s, engine::GameObject* g, const char* kind);
    bool TapButton(engine::Scene& s, const char* name, const char* kind);
    void Tap(engine::Vector2 p, const char* kind);
    void Drag(engine::Vector2 from, engine::Vector2 to, const char* kind);
    engine::ui::Button* ShownButton(engine::Scene& s, const char* name) const;
    template <class T>
    T* Pick(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[Uniform(v.size())];
    }
    size_t Uniform(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    engine::HeadlessBackend& input_;
    std::mt19937_64 rng_;
    OverlaySource overlay_;
    int64_t frame_ = 0, nextFrame_ = 0;
    unsigned overlayTurn_ = 0;
    double quietUntil_ = 0;  // game time
    std::deque<Plan> plan_;  // the later steps of a gesture that takes several (removal, repair)
    std::map<std::string, int64_t> made_;
};

}  // namespace game

#pragma once
// A position shake (internal; made by DOShakePosition).
//
// When it starts it draws a path of `vibrato` points a second around the start value, each in
// roughly the opposite direction of the one before (up to `randomness` degrees off), the last one
// back at the start; with fadeOut the swings shrink and slow down towards the end. The path is
// drawn from engine::Random only, so a seeded run shakes the same way every time. The tween's
// easing applies within each swing.

#include <functional>
#include <vector>

#include "engine/math/math.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

class ShakeTweener final : public TweenCore {
  public:
    ShakeTweener(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                 const Vector3& strength, int vibrato, float randomness, bool fadeOut);

    // Offsets from the start value at the end of each swing (for tests and tools).
    const std::vector<Vector3>& path() const { return points_; }

  protected:
    void Startup() override;
    void ApplyPosition(double pos, Move mode) override;

  private:
    std::function<Vector3()> getter_;
    std::function<void(const Vector3&)> setter_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 origin_{0};
    std::vector<Vector3> points_;
    std::vector<double> ends_;  // end time of each swing, seconds into the loop
};

}  // namespace engine::detail

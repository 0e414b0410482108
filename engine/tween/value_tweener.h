#pragma once
// A tween of one value through a getter and a setter (internal; made by Tween::To and the
// Transform shorthands).

#include <functional>
#include <type_traits>

#include "engine/math/math.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

inline float AddValue(float a, float b) {
    return a + b;
}
inline Vector2 AddValue(const Vector2& a, const Vector2& b) {
    return a + b;
}
inline Vector3 AddValue(const Vector3& a, const Vector3& b) {
    return a + b;
}
inline Color AddValue(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// Unclamped, so that the Back curves overshoot.
inline float LerpValue(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vector2 LerpValue(const Vector2& a, const Vector2& b, float k) {
    return a + (b - a) * k;
}
inline Vector3 LerpValue(const Vector3& a, const Vector3& b, float k) {
    return a + (b - a) * k;
}
inline Color LerpValue(const Color& a, const Color& b, float k) {
    return Lerp(a, b, k);
}

template <class T>
class ValueTweener final : public TweenCore {
  public:
    ValueTweener(std::function<T()> get, std::function<void(const T&)> set, const T& endValue)
        : getter_(std::move(get)), setter_(std::move(set)), endInput_(endValue) {}

    // Euler angles in degrees: each axis turns the short way round to the end (unless relative).
    bool shortestAngles = false;

    // New end (absolute), optionally a new duration; the tween runs again from its start, from
    // the value it has now when snapStart. Keeps playing or paused as it was.
    void ChangeEnd(const T& endValue, float newDuration, bool snapStart) {
        endInput_ = endValue;
        relative = false;
        if (newDuration >= 0) duration = newDuration;
        if (!started()) return;
        if (snapStart) start_ = getter_();
        end_ = ResolveEnd();
        ResetToStart();
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    void Startup() override {
        start_ = getter_();
        end_ = ResolveEnd();
    }
    void ApplyPosition(double pos, Move) override {
        float k = duration > 0 ? EaseValue(ease, static_cast<float>(pos / duration)) : 1.0f;
        setter_(LerpValue(start_, end_, k));
    }

  private:
    T ResolveEnd() const {
        if (relative) return AddValue(start_, endInput_);
        if constexpr (std::is_same_v<T, Vector3>) {
            if (shortestAngles)
                return start_ + Vector3(DeltaAngle(start_.x, endInput_.x),
                                        DeltaAngle(start_.y, endInput_.y),
                                        DeltaAngle(start_.z, endInput_.z));
        }
        return endInput_;
    }

    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T endInput_;
    T start_{};
    T end_{};
};

}  // namespace engine::detail

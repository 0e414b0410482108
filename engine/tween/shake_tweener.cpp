/*
 * Shakes a Vector3 around its starting value along a path of random offsets. Startup reads that
 * value, then fixes the end time and offset of each segment. ApplyPosition finds the segment
 * holding the position and eases between its two offsets. All randomness is spent in Startup, so
 * going back to a position shows the same value again.
 */
#include "engine/tween/shake_tweener.h"

#include <algorithm>

#include "engine/core/random.h"

namespace engine::detail {

namespace {

Vector3 RandomDirection() {
    Vector3 v = Random::insideUnitSphere();
    float len = glm::length(v);
    // A vector too short to normalise is replaced by straight up.
    return len > 1e-4f ? v / len : Vector3(0, 1, 0);
}

// v turned by up to maxDeg degrees about a random axis across it.
Vector3 Deviate(const Vector3& v, float maxDeg) {
    // The cross product is perpendicular to v, so the turn tilts v by the full angle. If the two
    // are nearly parallel there is no usable axis, and v is returned as it is.
    Vector3 axis = glm::cross(v, RandomDirection());
    float len = glm::length(axis);
    float angle = Random::Range(-maxDeg, maxDeg);
    if (len < 1e-4f) return v;
    return glm::angleAxis(angle * kDeg2Rad, axis / len) * v;
}

}  // namespace

ShakeTweener::ShakeTweener(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                           const Vector3& strength, int vibrato, float randomness, bool fadeOut)
    : getter_(std::move(get)),
      setter_(std::move(set)),
      strength_(strength),
      vibrato_(std::max(vibrato, 1)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

void ShakeTweener::Startup() {
    origin_ = getter_();
    // Vibrato counts swings per second: 10 over 0.5 s gives 5 segments. At least 2 are needed, one
    // out and one back.
    const int n = std::max(2, static_cast<int>(vibrato_ * duration));
    points_.clear();
    ends_.clear();
    points_.reserve(n);
    ends_.reserve(n);

    double total = 0;
    for (int i = 0; i < n; ++i) {
        // When fading, segment lengths grow as 1, 2, 3..., so the swings slow down as they shrink.
        total += fadeOut_ ? static_cast<double>(i + 1) / n : 1.0;
        ends_.push_back(total);
    }
    // Scales the running sums to the duration: with 4 fading segments over 1 s, 1, 3, 6, 10 become
    // 0.1, 0.3, 0.6, 1.
    for (double& e : ends_)
        e *= duration / total;

    float magnitude = 1.0f;
    Vector3 dir = RandomDirection();
    for (int i = 0; i < n - 1; ++i) {
        // Each swing goes to the opposite side, then strays by the randomness; at 0 the shake
        // stays on one line.
        if (i > 0) dir = Deviate(-dir, randomness_);
        points_.push_back(dir * strength_ * magnitude);
        // With 4 segments the magnitudes are 1, 0.75 and 0.5, before the closing zero.
        if (fadeOut_) magnitude -= 1.0f / static_cast<float>(n);
    }
    // The last offset is zero, so the value ends where it began.
    points_.push_back(Vector3(0));
}

void ShakeTweener::ApplyPosition(double pos, Move) {
    if (points_.empty()) return;
    // Finds the first end later than pos, so a position exactly on a boundary belongs to the next
    // segment. At the full duration there is none, which the next test catches.
    size_t s =
        static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), pos) - ends_.begin());
    if (s >= points_.size()) {
        setter_(origin_ + points_.back());
        return;
    }
    double segStart = s == 0 ? 0.0 : ends_[s - 1];
    double segLen = ends_[s] - segStart;
    float k = segLen > 0 ? EaseValue(ease, static_cast<float>((pos - segStart) / segLen)) : 1.0f;
    // The first segment has no offset before it and sets out from the origin.
    Vector3 from = s == 0 ? Vector3(0) : points_[s - 1];
    setter_(origin_ + from + (points_[s] - from) * k);
}

}  // namespace engine::detail

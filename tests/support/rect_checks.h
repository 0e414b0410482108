#pragma once
// Layout checks on screen rectangles: one lies wholly inside another, two share some area, a
// rectangle reaches into a circle.

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace testing_support {

inline bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
           inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

inline bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Some point of r, its corners rounded by corner, lies closer than radius to centre.
inline bool CircleMeets(const engine::ui::Rect& r, engine::Vector2 centre, float radius,
                        float corner = 0) {
    corner = std::min({corner, r.width / 2, r.height / 2});
    const float dx = std::max({r.xMin() + corner - centre.x, 0.0f, centre.x - r.xMax() + corner});
    const float dy = std::max({r.yMin() + corner - centre.y, 0.0f, centre.y - r.yMax() + corner});
    return dx * dx + dy * dy < (radius + corner) * (radius + corner);
}

}  // namespace testing_support

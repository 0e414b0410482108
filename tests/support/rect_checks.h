#pragma once
// Layout checks on screen rectangles: one lies wholly inside another, two share some area.

#include "engine/ui/rect_transform.h"

namespace testing_support {

inline bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
           inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

inline bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace testing_support

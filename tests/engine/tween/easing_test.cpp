/*
 * Checks EaseValue against a table of expected values with one row for each curve under test. One
 * test samples five evenly spaced progress values, the other feeds progress outside 0..1. Both
 * walk the same table, so a row added there is covered by both.
 */
#include <gtest/gtest.h>

#include "engine/tween/easing.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Penner's closed forms at t = 0, 0.25, 0.5, 0.75, 1 (worked out independently of the code).
struct EaseRow {
    Ease ease;
    const char* name;
    // Matched by index with the ts array in the quarter-point test, so both must keep the same
    // order.
    float at[5];
};
const EaseRow kEaseTable[] = {
    {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuint, "InQuint", {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, "OutQuint", {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, "InOutQuint", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, "InCirc", {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, "OutCirc", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, "InOutCirc", {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    // Overshoot 1.70158; the in-out form scales it by 1.525.
    {Ease::InBack, "InBack", {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
};

TEST(Easing, EveryCurveMatchesPennersFormulaAtQuarterPoints) {
    const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The table's decimals are rounded, so the match is to 2e-6 and not exact.
    for (const EaseRow& row : kEaseTable)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EaseValue(row.ease, ts[i]), row.at[i], 2e-6f)
                << row.name << " at t = " << ts[i];
}

// The Back curves leave 0..1 on the way but still end on it: OutBack is 1.087697 at t = 0.5, yet
// 1.5 must give 1.
TEST(Easing, ProgressOutsideTheLoopIsClamped) {
    for (const EaseRow& row : kEaseTable) {
        EXPECT_FLOAT_EQ(EaseValue(row.ease, -0.5f), 0.0f) << row.name;
        EXPECT_FLOAT_EQ(EaseValue(row.ease, 1.5f), 1.0f) << row.name;
    }
}

}  // namespace

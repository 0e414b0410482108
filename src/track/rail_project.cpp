/*
 * Holds a planned piece of track: placing it records its cell, rotation and creation time and
 * poses its cancel button, and cancelling drops it from the registry and the scene.
 */
#include "track/rail_project.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "track/button_script.h"

namespace game {

namespace {

struct CancelOffset {
    bool quarter;
    int32_t rotation;
    engine::Vector3 offset;  // in the button's own frame, after its turn
};
constexpr CancelOffset kCancelOffsets[] = {
    {true, 45, {0, 3, -35}},   {true, 135, {20, 3, 15}}, {true, 225, {0, 3, 5}},
    {true, 315, {-20, 3, 15}}, {false, 45, {8, 3, -22}}, {false, 315, {-8, 3, 7}},
};

}  // namespace

bool RailProject::SetPosition(int32_t ceilx, int32_t ceilz, int32_t rotation, bool bQuarter) {
    mceilx = ceilx;
    mceilz = ceilz;
    m_rotation = rotation;
    b_isQuarter = bQuarter;
    m_fCreateTime = static_cast<float>(engine::Time::time);
    SetEnabled(false);
    engine::GameObject* button = cancelButton.get();
    if (!button) return true;
    engine::Transform* t = button->transform();
    // Turn and shift both add to the button's current pose, so a second call for the same project
    // would displace it again.
    t->Rotate(engine::Vector3(0, static_cast<float>(rotation), 0));
    // A straight at 45 shifts by (8, 3, -22); a pair not in the table, such as a straight at 135,
    // leaves the button turned but unshifted.
    for (const CancelOffset& c : kCancelOffsets) {
        if (c.quarter == bQuarter && c.rotation == rotation) {
            t->Translate(c.offset);
            break;
        }
    }
    return true;
}

void RailProject::CancelBuildRail() {
    if (ButtonScript* b = parentButton.get()) b->ChangeVisualRestriction(1);
    ListOfRails::GetInstance()->removeProjectRail(this);
    // Comes last, since this component belongs to the object being destroyed.
    scene()->Destroy(gameObject());
}

}  // namespace game

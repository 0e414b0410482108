/*
 * Keeps one removal count on each piece in blocked_rails until the site is destroyed. Loading adds
 * pieces through AddBlockedRail too, so set and counts agree.
 */
#include "trains/crash_info.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "trains/rail_code.h"

namespace game {

void CrashInfo::Start() {
    SetEnabled(false);
}

void CrashInfo::OnDestroy() {
    for (const auto& r : blocked_rails.items())
        if (r) r->UnlockRailRemove();
}

void CrashInfo::AddBlockedRail(Rail* rail) {
    // Add reports whether the piece is new: a repeat must not take a second count, since OnDestroy
    // returns just one.
    if (rail && blocked_rails.Add(rail)) rail->BlockRailRemove();
}

LevelSerializer::CrashInfo CrashInfo::Serialize() const {
    LevelSerializer::CrashInfo ci;
    const engine::Vector3 p = transform()->position();
    ci.x = p.x;
    ci.y = p.y;
    ci.z = p.z;
    ci.blocked_rails_remove = RailCodes(blocked_rails);
    return ci;
}

void CrashInfo::UnSerialize(const LevelSerializer::CrashInfo& ci) {
    transform()->SetPosition(engine::Vector3(ci.x, ci.y, ci.z));
    for (int32_t code : ci.blocked_rails_remove)
        AddBlockedRail(RailFromCode(code));
}

}  // namespace game

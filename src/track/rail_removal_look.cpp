// The removal tool's looks of a piece: its tap target, its tint and its place in the cycle of
// stacked pieces.

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "track/rail.h"

namespace game {

namespace {

// Loaded afresh at every level start, so that the looks are the ones registered now.
void Load(std::shared_ptr<engine::Material>& m, const char* path) {
    m = engine::Resources::Load<engine::Material>(path);
}

}  // namespace

void Rail::InitStaticMaterialsForDestroing() {
    Load(s_materialDestroyLocked, "Materials/MainMaterialGroundDestroyLocked");
    Load(s_materialDestroyUnlocked, "Materials/MainMaterialGroundDestroyUnlocked");
    Load(s_materialDestroyUnselected, "Materials/MainMaterialGround");
    Load(s_BridgeMaterialDestroyLocked, "Materials/MainMaterialBridgeLocked");
    Load(s_BridgeMaterialDestroyUnlocked, "Materials/MainMaterialBridgeUnlocked");
    Load(s_BridgeMaterialDestroyUnselected, "Materials/MaterialMainLightMetal");
}

void Rail::SetRailSelected(RailDestroyer::TypeOfRail type) {
    using T = RailDestroyer::TypeOfRail;
    // A quarter bridge is drawn in the ground material, so it takes the ground looks too.
    const bool bridgeLook = bBridge && !b_isQuarter;
    const std::shared_ptr<engine::Material>* m = nullptr;
    switch (type) {
        case T::railDestroyLocked:
            m = bridgeLook ? &s_BridgeMaterialDestroyLocked : &s_materialDestroyLocked;
            break;
        case T::railDestroyUnlocked:
            m = bridgeLook ? &s_BridgeMaterialDestroyUnlocked : &s_materialDestroyUnlocked;
            break;
        case T::railDestroyUnselected:
            m = bridgeLook ? &s_BridgeMaterialDestroyUnselected : &s_materialDestroyUnselected;
            break;
    }
    if (m && *m && rndrForSelecting) rndrForSelecting->SetSharedMaterial(*m);
}

void Rail::SetRailcatcher(bool bOn) {
    if (cl != ColorOfTrain::unknown) return;
    if (railCatcher) railCatcher->SetActive(bOn);
}

int32_t Rail::GetIndexForDelete() const {
    return static_cast<int32_t>(rotateAngle) + (b_isQuarter ? 1 : 0);
}

int32_t Rail::GetLengthFromIndex(int32_t fromIndex) const {
    const int32_t idx = GetIndexForDelete();
    return idx > fromIndex ? idx - fromIndex : idx + 360 - fromIndex;
}

}  // namespace game

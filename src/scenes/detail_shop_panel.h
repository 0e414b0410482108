#pragma once
// The hangar's detail shop ("Canvas/RepairDetails"): on the right the offered list and
// the fitted list "ScrollRepaired", on the left the money panel; and the card template
// "Hangar/DetailCard" (tagged "DetailView").

#include "engine/core/scene.h"

namespace engine {
class Transform;
}

namespace game {

class DetailManager;

void RegisterDetailCardPrefab();
// Built hidden; the hangar shows it when it sets a locomotive up.
DetailManager* BuildDetailShop(engine::Scene& s, engine::Transform* canvas);

}  // namespace game

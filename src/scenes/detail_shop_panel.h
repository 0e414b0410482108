#pragma once
// The hangar's detail shop on the right of the screen ("Canvas/RepairDetails"): the offered list,
// the fitted list "ScrollRepaired", the money panel beside them, and the card template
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

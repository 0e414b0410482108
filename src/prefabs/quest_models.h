#pragma once
// The four restorable locomotives of the hangar, "questModels/Quest2" ... "Quest5", low-poly and
// flat-shaded. Each faces +X with its rails' top at local Y 0 and its middle at the origin. A
// restorable detail is a child named after it ("Q2_Boiler") with two looks, "bad" (rust-brown and
// dull, shown) and "good" (painted and shiny, hidden), or, for a part that is missing altogether,
// one hidden child "Add". The frame under the details is always there.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace game {

// Triangles of one locomotive as drawn, in either look (with every added part shown).
inline constexpr size_t kQuestModelTriangleBudget = 3000;

// The detail names of a model, in the order they are offered; the catalogue lists the same.
const std::vector<std::string>& QuestModelDetails(int quest);

// Builds "questModels/Quest<quest>" (quest 2..5).
engine::GameObject* BuildQuestModel(engine::Scene& s, int quest);

}  // namespace game

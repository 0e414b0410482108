#pragma once
// The rail removal tool, on the scene object "RailDestroyer". For now its removal routine, which
// a new city also uses to clear its place: unlinking the piece from its neighbours (buffer stops
// where a neighbour is left without a link, a junction reduced to a plain joint), taking it out
// of the registry, settling the traffic lights where it joined, and letting it fall through the
// ground for a second of real time before its object goes. The mode in which the player picks
// pieces comes later.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class MainCameraScript;
class Rail;
class TerrainGenerator;

class RailDestroyer : public engine::Component {
  public:
    // The look of a piece in the removal mode.
    enum class TypeOfRail : uint8_t {
        railDestroyLocked = 0,
        railDestroyUnlocked = 1,
        railDestroyUnselected = 2
    };

    static constexpr float kFallSeconds = 1;

    engine::Ref<TerrainGenerator> terrain;
    bool bDestroyerOn = false;
    engine::Ref<engine::GameObject> forest;
    engine::Ref<engine::GameObject> panelDestroyMode1, panelDestroyMode2;
    engine::Ref<Rail> selectedRail;
    bool bSelectedRailIsLocked = false;
    int32_t prevRailIndex = 0;
    engine::Ref<engine::GameObject> dialogDestroy;
    engine::Ref<engine::MeshRenderer> btnOk1, btnOk2;
    static inline const engine::Color locked{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};
    static inline const engine::Color unlocked{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<MainCameraScript> mainCameraScript;
    bool bBlock = false;  // taps ignored (the removal tutorial)

    // Switches the per-frame update off; the mode starts off.
    void Start() override;

    // Removes D: unlinks it, unregisters it, settles the lights and lets it fall. D must be a
    // registered piece; its object is destroyed after the fall (kFallSeconds of real time).
    void DestroyRail(Rail* D);
    // DestroyRail unless a train or crash site holds D (m_iCountBlockedTrains > 0); true when
    // it was removed.
    bool ExternalDestroyRail(Rail* D);
};

}  // namespace game

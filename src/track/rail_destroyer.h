#pragma once
// The rail removal tool, on the scene object "RailDestroyer": a mode of the level in which the
// player taps a piece to select it and confirms its removal on a small sign beside it
// ("DialogDestroy", a child of this object, with the buttons "OK" and "Cancel").
//
// While the mode is on the ground takes its white look, the forest is hidden, the two mode panels
// show (a banner and a cover over the rail buttons), traffic lights and switch arrows take no
// taps, and every piece that belongs to no city shows its tap target ("RailCatcher"). The game
// goes on meanwhile. A piece that a train or a crash site holds (m_iCountBlockedTrains > 0) is
// shown locked and its OK dimmed; the look follows the count every frame.
//
// A press that the UI takes (a strip button, the pause menu, a panel) never reaches the track
// behind it. A tap on stacked tap targets selects, of the pieces under the pointer, the one whose
// removal index comes next after the last selected one, so repeated taps cycle through them.
//
// The removal routine is also how a new city clears its place: unlinking the piece from its
// neighbours (buffer stops where a neighbour is left without a link, a junction reduced to a
// plain joint), taking it out of the registry, settling the traffic lights where it joined, and
// letting it fall through the ground for a second of real time before its object goes.

#include <cstdint>
#include <string>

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

    // Switches the per-frame update off, the mode starts off; loads the removal looks.
    void Start() override;
    // While the mode is on: a tap picks a piece or answers the sign; the lock look follows.
    void Update() override;

    // Turns the mode on or off (the mode button "ButtonDestroyRails").
    void InvertDestroyerState();
    // The back key: leaves the mode and returns true when it is on; false otherwise.
    bool PressEsc();
    // Selects p (the previous piece goes back to its plain look) and shows the sign beside it.
    void SetRailSelected(Rail* p);
    // A button of the sign: "OK" removes the selected piece unless it is held (then nothing
    // happens and the sign stays); any other name cancels.
    void OnClickDialogButton(const std::string& szName);
    // A tap on the sign's button `name` ("OK" or "Cancel") made without a pointer (a key): it
    // acts as OnClickDialogButton, but only while the mode takes taps, the sign is shown and a
    // tap at the button's middle on the screen would land on it (no UI over it, the button
    // nearest along the ray). Returns the button's object when it acted, null when not.
    engine::GameObject* TapSignButton(const std::string& name);
    // A piece was just built: while the mode is on it gets its tap target, and the lights and
    // arrows it may have made stay untappable.
    void RecheckDestroyerOn(Rail* p);

    // Removes D: unlinks it, unregisters it, settles the lights and lets it fall; its object is
    // destroyed after the fall (kFallSeconds of real time). Nothing happens unless D is the
    // registry's piece at its key (a piece already removed, whose key a new piece took, stays
    // removed and the new piece stays). A selected D is deselected and the sign hidden.
    void DestroyRail(Rail* D);
    // DestroyRail unless a train or crash site holds D (m_iCountBlockedTrains > 0); true when
    // it was removed.
    bool ExternalDestroyRail(Rail* D);

  private:
    void ShowLockState(Rail* p, bool isLocked);
    void Deselect();
    void HideDialog();
    // While the mode is on: lights and arrows take no taps (new ones appear when pieces are
    // built or removed).
    void DisableLightAndSwitchTaps();
    // The piece under the pointer to select, or null; sets buttonName when a sign button is hit.
    Rail* PickAt(engine::Vector2 screen, std::string& buttonName) const;
};

}  // namespace game

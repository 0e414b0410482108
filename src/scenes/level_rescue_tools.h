#pragma once
// The level's two rescue tools, built into the level scene:
//   "PanelInterfaceLeft/ButtonRepair"        opens the repair panel (RepairAsker on it)
//   "PanelInterfaceLeft/ButtonDestroyRails"  turns the removal mode on and off
//   "RailDestroyer/DialogDestroy"            the removal sign (prefabs/destroy_dialog.h)
//   "Canvas/PanelDestroyMode"                the mode's banner at the top of the field, with
//                                            "ButtonDestroyModeExit" that leaves the mode
//   "Canvas/PanelDestroyModeCover"           the mode's cover over the rail buttons' strip
//   "Canvas/PanelRepair"                     the repair panel's backdrop (a tap closes it), with
//                                            "Mask/RepairPanelWithCities/Button1".."Button6"
// The two buttons take their slots of the left strip (scenes/level_strips.h), the repair row comes
// out level with the wrench, and the cover lies over each rail button of the right strip. The
// banner, cover and repair panel lie over the HUD and the strips and under the pause menu and the
// other panels.

#include "engine/core/scene.h"

namespace game {

struct LevelScene;

// Builds both tools and wires the scene's RailDestroyer (out.destroyer) and RepairAsker. Needs
// the runtime (out.runtime); call it after the HUD and before the level's panels.
void BuildRescueTools(engine::Scene& s, LevelScene& out);

}  // namespace game

#pragma once
// The level selector: attaches the script of the current level (GameMoney::level) to the level
// runtime's object and hands it back as the runtime's ILevel.
//
//   level 1: LevelTutorial_fast       2: Level2        3..29: Level3..Level29
//   level 30: Level30Hard             any other (0, 31 and beyond): LevelUnlimit
// The hangar button is hidden on levels 1 to 4. The first-level tutorial is not written yet:
// LevelUnlimit stands in for it, so every level number can be played.
//
// The runtime calls Init once when the level scene starts, after deciding whether a level save
// was restored; when the selector finds no level attached when it starts, it makes the call
// itself with the runtime's own values.

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class ILevel;
class LevelScript;
class ILevelSceneController;

class LevelManagerVersion0 : public engine::Component {
  public:
    void Start() override;
    // Attaches the level's script next to the runtime (this object) and returns it.
    ILevel* Init(engine::GameObject* HangarButton, ILevelSceneController* mainCameraScript,
                 bool bHasSave);

    // The script the campaign has for a level number.
    static std::string ScriptNameFor(int32_t level);
    // Whether that script is written (otherwise LevelUnlimit plays the level).
    static bool HasScript(const std::string& name);
};

}  // namespace game

#pragma once
// The game's scenes, registered with the engine's SceneManager by name.

#include <cstdint>
#include <string>

namespace game {

// Registers every scene the game has.
void RegisterScenes();
// The scene the application opens in.
std::string FirstScene();
// A run that opens straight into that level, played afresh (--level N): no level save to resume,
// no goal left from another level, and no title screen when it first reaches the hangar. Call it
// before the first scene loads.
void StartAtLevel(int32_t level);

}  // namespace game

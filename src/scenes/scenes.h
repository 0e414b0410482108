#pragma once
// The game's scenes, registered with the engine's SceneManager by name.

#include <string>

namespace game {

// Registers every scene the game has.
void RegisterScenes();
// The scene the application opens in.
std::string FirstScene();

}  // namespace game

#pragma once
// Settings of the build that are not the player's to change: read once from the asset
// "settings.json" (a JSON object), each with a built-in default when the file or the entry is
// missing or damaged.

#include <string>

namespace game {

struct GameSettings {
    // The game's page in the store, opened by the rate prompt.
    std::string storePageUri = "https://railwright.example.org/store";

    static const GameSettings& Get();
    // Reads the file again (tests, after changing the asset root).
    static void Reload();
};

}  // namespace game

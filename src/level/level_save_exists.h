#pragma once
// Whether a level is saved ("save_level.dat" in the data folder): the player left a level in
// progress for the hangar.

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"

namespace game {

inline bool LevelSaveExists() {
    return engine::FileExists(engine::Application::DataFile("save_level.dat"));
}

}  // namespace game

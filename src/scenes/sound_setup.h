#pragma once
// The sound of a scene: the object "SoundManager" with its two audio sources (music first, then
// effects) and the four effect clips, and the names of every sound file the game plays.

#include <array>

#include "engine/core/scene.h"

namespace game {

class SoundManager;

// Resource paths of the effects, and of the music tracks "Music/1" .. "Music/5".
inline constexpr const char* kSoundGameStartTrain = "Sounds/whistle";
inline constexpr const char* kSoundGameFinishTrain = "Sounds/chime";
inline constexpr const char* kSoundGameCrash = "Sounds/crash";
inline constexpr const char* kSoundQuestBuy = "Sounds/cash_register";
inline constexpr std::array<const char*, 9> kSoundResources = {kSoundGameStartTrain,
                                                               kSoundGameFinishTrain,
                                                               kSoundGameCrash,
                                                               kSoundQuestBuy,
                                                               "Music/1",
                                                               "Music/2",
                                                               "Music/3",
                                                               "Music/4",
                                                               "Music/5"};

// Builds "SoundManager" into s; the manager takes over when the scene starts.
SoundManager* BuildSoundManager(engine::Scene& s);

}  // namespace game

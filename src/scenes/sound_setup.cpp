/*
 * Puts two audio sources and the sound manager on one new scene object, loads the four effect
 * clips into the manager and returns it for the caller to use.
 */
#include "scenes/sound_setup.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "progress/sound_manager.h"

namespace game {

SoundManager* BuildSoundManager(engine::Scene& s) {
    engine::GameObject* g = s.CreateObject("SoundManager");
    // Added before the effects source, an order to keep; of the two, only this one plays on awake.
    auto* music = g->AddComponent<engine::AudioSource>();
    music->playOnAwake = true;
    auto* effects = g->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    // The effects stand out over the music without startling.
    music->SetVolume(0.6f);
    auto* m = g->AddComponent<SoundManager>();
    m->clipGameStartTrain = engine::Audio::Load(kSoundGameStartTrain);
    m->clipGameFinishTrain = engine::Audio::Load(kSoundGameFinishTrain);
    m->clipGameCrash = engine::Audio::Load(kSoundGameCrash);
    m->clipQuestBuy = engine::Audio::Load(kSoundQuestBuy);
    return m;
}

}  // namespace game

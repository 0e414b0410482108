#pragma once
// The music and the sound effects of a scene, and the two mute switches that control them.
//
// One SoundManager per scene, on an object with two AudioSources: the first plays the music, the
// second the effects. When its scene starts, the manager becomes the current one
// (s_SoundManager), reads the preferences "Sound" and "Music" (int, default 1; 1 is on, anything
// else off) and, with music on, starts the playlist: tracks "Music/1" .. "Music/5" drawn at
// random, never the same twice in a row, each followed by 2 s of silence on the real clock
// (pauses and double speed do not touch the music).
//
// The effects are static one-shots that anyone may ask for at any time: they play on the current
// manager's effects source, overlapping each other, and do nothing (nothing is queued) while
// effects are off or when there is no manager, as between two scenes. s_SoundManager is a weak
// reference, so a manager that went with its scene is never touched.
//
// The switches are mute switches: a switch that is on means silence.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"

namespace game {

class SoundManager : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audSourceMusic;  // the object's first source
    engine::Ref<engine::AudioSource> audSourceSound;  // the object's second source
    engine::RoutineHandle cr = 0;                     // the playlist while it runs
    int32_t iPrevClip = 0;                            // the track played last; 0 before the first
    std::shared_ptr<engine::AudioClip> clipGameStartTrain;   // a train departs
    std::shared_ptr<engine::AudioClip> clipGameFinishTrain;  // a train is delivered
    std::shared_ptr<engine::AudioClip> clipGameCrash;        // a crash explodes
    std::shared_ptr<engine::AudioClip> clipQuestBuy;         // a detail is bought

    static inline bool s_bSound = true;                      // effects on
    static inline bool s_bMusic = true;                      // music on
    static inline engine::Ref<SoundManager> s_SoundManager;  // the manager that started last
    static constexpr int32_t s_iCountClips = 5;              // music tracks

    static void PlayGameStartTrain();
    static void PlayGameFinishTrain();
    static void PlayGameCrash();
    static void PlayQuestBuy();

    // The music switch: on (true) turns the music off, off turns it on; the preference is
    // written only when the state changes.
    void OnCheckBackgroundMusic(bool bChecked);
    // The effects switch: on (true) turns the effects off; the preference is written every time.
    void OnCheckSound(bool bChecked);
    // Start (again) or stop the playlist.
    void PlayMusic();
    void StopPlayMusic();

    void Start() override;

    // The next track number: uniform over 1 .. s_iCountClips, never `previous`. It draws from
    // engine::Random's side stream, so that music on or off never changes what the game draws.
    static int32_t NextClip(int32_t previous);

  private:
    static void PlayEffect(std::shared_ptr<engine::AudioClip> SoundManager::*clip);
    engine::Routine Playlist();
};

// On each of the settings screen's two mute switches (a Toggle on the same object): when the
// switch first becomes active it is set on if its sound is off, so the screen shows the stored
// state. Setting it reports back to the sound manager, which then changes nothing.
class InitToggleSound : public engine::Component {
  public:
    bool bTypeSound = false;  // true: the effects switch; false: the music switch

    void Start() override;
};

}  // namespace game

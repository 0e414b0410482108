/*
 * Plays music through one endless routine and effects as one-shots, both governed by static flags
 * that outlive a scene's manager. Start registers the manager, takes its sources and reloads the
 * flags from the preferences before any music begins. The mute switches change the flags and the
 * preferences, and InitToggleSound reads the same flags to set the switches.
 */
#include "progress/sound_manager.h"

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/toggle.h"

namespace game {

namespace {
constexpr const char* kSoundKey = "Sound";
constexpr const char* kMusicKey = "Music";
// Silence after each track, on the real clock.
constexpr float kGapSeconds = 2;
}  // namespace

void SoundManager::Start() {
    s_SoundManager = this;
    const std::vector<engine::AudioSource*> sources =
        gameObject()->GetComponents<engine::AudioSource>();
    if (!sources.empty()) audSourceMusic = sources[0];
    if (sources.size() > 1) audSourceSound = sources[1];
    SetEnabled(false);
    s_bSound = engine::PlayerPrefs::GetInt(kSoundKey, 1) == 1;
    s_bMusic = engine::PlayerPrefs::GetInt(kMusicKey, 1) == 1;
    if (s_bMusic) PlayMusic();
}

int32_t SoundManager::NextClip(int32_t previous) {
    // With a single track the loop below could never find a number other than `previous`.
    if (s_iCountClips <= 1) return 1;
    int32_t n;
    do {
        // After track 3 a drawn 3 is thrown away and drawn again; the initial 0 matches no track,
        // so the first draw stands.
        n = engine::Random::SideRange(1, s_iCountClips);
    } while (n == previous);
    return n;
}

engine::Routine SoundManager::Playlist() {
    for (;;) {
        iPrevClip = NextClip(iPrevClip);
        std::shared_ptr<engine::AudioClip> track =
            engine::Audio::Load("Music/" + std::to_string(iPrevClip));
        // Taken from the clip, not the source, so the timing holds even without a music source: a
        // 180 s track makes the next draw come after 182 s.
        float length = track->length();
        if (engine::AudioSource* music = audSourceMusic.get()) {
            music->clip = track;
            music->Play();
        }
        // A track that could not be loaded is a silent stand-in of length 0: the gap alone
        // passes before the next draw, so the routine never spins.
        co_await engine::WaitRealSeconds(length + kGapSeconds);
    }
}

void SoundManager::PlayMusic() {
    // One playlist at a time: two loops would keep replacing each other's clip on the same source.
    StopCoroutine(cr);
    cr = StartCoroutine(Playlist());
}

void SoundManager::StopPlayMusic() {
    StopCoroutine(cr);
    cr = 0;
    // Ending the routine only prevents the next track; the one now playing has to be stopped on
    // the source.
    if (engine::AudioSource* music = audSourceMusic.get()) music->Stop();
}

void SoundManager::OnCheckBackgroundMusic(bool bChecked) {
    if (bChecked && s_bMusic) {
        s_bMusic = false;
        StopPlayMusic();
        engine::PlayerPrefs::SetInt(kMusicKey, 0);
    } else if (!bChecked && !s_bMusic) {
        s_bMusic = true;
        PlayMusic();
        engine::PlayerPrefs::SetInt(kMusicKey, 1);
    } else {
        return;
    }
    engine::PlayerPrefs::Save();
}

void SoundManager::OnCheckSound(bool bChecked) {
    s_bSound = !bChecked;
    // The switch is inverted on its way to the preference: checked gives s_bSound false and stores
    // 0.
    engine::PlayerPrefs::SetInt(kSoundKey, s_bSound ? 1 : 0);
    engine::PlayerPrefs::Save();
}

// Takes a pointer to member, so the static callers need no instance and the clip is read from the
// manager that is current at the moment of the call.
void SoundManager::PlayEffect(std::shared_ptr<engine::AudioClip> SoundManager::*clip) {
    SoundManager* m = s_SoundManager.get();
    if (!m || !s_bSound) return;
    if (engine::AudioSource* source = m->audSourceSound.get()) source->PlayOneShot(m->*clip);
}

void SoundManager::PlayGameStartTrain() {
    PlayEffect(&SoundManager::clipGameStartTrain);
}
void SoundManager::PlayGameFinishTrain() {
    PlayEffect(&SoundManager::clipGameFinishTrain);
}
void SoundManager::PlayGameCrash() {
    PlayEffect(&SoundManager::clipGameCrash);
}
void SoundManager::PlayQuestBuy() {
    PlayEffect(&SoundManager::clipQuestBuy);
}

void InitToggleSound::Start() {
    SetEnabled(false);
    // The flags hold the stored choice only once a SoundManager has started; before that both may
    // still be their initial true, which leaves the switch off.
    const bool on = bTypeSound ? SoundManager::s_bSound : SoundManager::s_bMusic;
    if (on) return;
    if (auto* toggle = GetComponent<engine::ui::Toggle>()) toggle->SetIsOn(true);
}

}  // namespace game

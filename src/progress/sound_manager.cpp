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

// The playlist draws from a generator of its own, seeded from the game's seed: with music on or
// off the game draws the same cities, colours and trains, and a seeded run hears the same tracks.
uint64_t PlaylistDraw() {
    static uint64_t seededFrom = 0, state = 0;
    static bool seeded = false;
    if (!seeded || seededFrom != engine::Random::seed()) {
        seeded = true;
        seededFrom = engine::Random::seed();
        state = seededFrom ^ 0x6D75736963ull;  // "music"
    }
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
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
    if (s_iCountClips <= 1) return 1;
    int32_t n;
    do {
        n = static_cast<int32_t>(PlaylistDraw() % static_cast<uint64_t>(s_iCountClips)) + 1;
    } while (n == previous);
    return n;
}

engine::Routine SoundManager::Playlist() {
    for (;;) {
        iPrevClip = NextClip(iPrevClip);
        std::shared_ptr<engine::AudioClip> track =
            engine::Audio::Load("Music/" + std::to_string(iPrevClip));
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
    StopCoroutine(cr);
    cr = StartCoroutine(Playlist());
}

void SoundManager::StopPlayMusic() {
    StopCoroutine(cr);
    cr = 0;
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
    engine::PlayerPrefs::SetInt(kSoundKey, s_bSound ? 1 : 0);
    engine::PlayerPrefs::Save();
}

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
    const bool on = bTypeSound ? SoundManager::s_bSound : SoundManager::s_bMusic;
    if (on) return;
    if (auto* toggle = GetComponent<engine::ui::Toggle>()) toggle->SetIsOn(true);
}

}  // namespace game

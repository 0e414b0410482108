#pragma once
// A component that plays clips: one main clip (Play, Stop, Pause, loop, time) and any number of
// overlapping one-shots (PlayOneShot).
//
// Play state runs on the real clock (Time::unscaledTime): sound is not slowed or paused by
// Time::timeScale. A non-looping clip stops playing its length after Play; isPlaying is true
// while the main clip or a one-shot is sounding (not while paused). The same holds with every
// audio device, silent or not, so game logic that waits for a clip behaves alike headless.
// Sources play only while enabled on an active object: disabling stops them, and with
// playOnAwake the clip starts each time the source becomes enabled. Muted sources keep playing
// silently.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;        // read by Play
    bool playOnAwake = true;  // play clip whenever the source becomes enabled

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1; applies to the sounding voices at once
    bool mute() const { return mute_; }
    void SetMute(bool on);

    // Plays clip from its start (restarting it if it was playing).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays c once over whatever is playing, at volume() * volumeScale. Leaves clip alone.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the main clip (wrapped when looping); 0 when stopped or finished.
    float time() const;
    // Jumps the main clip to seconds in (the sound follows for streamed clips only).
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Shot {
        VoiceId voice;
        double ends;  // unscaled time
        float scale;
        std::shared_ptr<AudioClip> clip;
    };
    float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    bool MainSounding(double now) const;
    void DropFinishedShots(double now);

    float volume_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;  // Play called and neither Stop nor the end of a non-looping clip
    bool paused_ = false;
    bool playingLoop_ = false;
    double startedAt_ = 0;  // unscaled time at which the clip's position was 0
    double pausedAt_ = 0;   // clip position while paused
    std::shared_ptr<AudioClip> playingClip_;
    VoiceId voice_ = 0;
    std::vector<Shot> shots_;
};

}  // namespace engine

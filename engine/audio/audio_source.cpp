/*
 * Plays one main clip and overlapping one-shots, keeping their progress on the unscaled clock
 * while the audio device makes the sound. Playing state and position come from startedAt_,
 * pausedAt_ and each shot's end time, so they hold even when voice_ is 0 because the clip is
 * silent or couldn't be prepared. Pausing and seeking touch just the main clip; volume changes and
 * Stop reach the shots too.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {
double Now() {
    return Time::unscaledTime;
}
}  // namespace

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    DropFinishedShots(Now());
    AudioDevice& d = Audio::device();
    if (voice_) d.SetVolume(voice_, EffectiveVolume(1));
    for (const Shot& s : shots_)
        d.SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    // Goes through SetVolume so that voices already sounding get their volume worked out again.
    SetVolume(volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioDevice& d = Audio::device();
    if (voice_) d.Stop(voice_);
    voice_ = 0;
    // Clip and loop are copied here, so changing either member later leaves the running playback
    // and its timing alone until the next Play.
    playingClip_ = clip;
    playingLoop_ = loop;
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
    if (!clip->silent() && d.Prepare(*clip)) voice_ = d.Play(*clip, EffectiveVolume(1), loop, 0);
}

void AudioSource::Stop() {
    AudioDevice& d = Audio::device();
    if (voice_) d.Stop(voice_);
    for (const Shot& s : shots_)
        d.Stop(s.voice);
    shots_.clear();
    voice_ = 0;
    playing_ = paused_ = false;
    playingClip_.reset();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    // Holds a position in the clip, not a clock time: started at 10 and paused at 13 it is 3, and
    // UnPause at 20 moves startedAt_ to 17, so the pause doesn't count.
    pausedAt_ = Now() - startedAt_;
    paused_ = true;
    if (voice_) Audio::device().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    startedAt_ = Now() - pausedAt_;
    if (voice_) Audio::device().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    double now = Now();
    DropFinishedShots(now);
    if (c->length() <= 0) return;
    AudioDevice& d = Audio::device();
    VoiceId v = 0;
    if (!c->silent() && d.Prepare(*c)) v = d.Play(*c, EffectiveVolume(volumeScale), false, 0);
    // Braced initialisers run left to right, so the length is read before c is moved away.
    shots_.push_back({v, now + c->length(), volumeScale, std::move(c)});
}

bool AudioSource::MainSounding(double now) const {
    if (!playing_ || paused_ || !playingClip_) return false;
    double len = playingClip_->length();
    if (len <= 0) return false;
    return playingLoop_ || now - startedAt_ < len;
}

void AudioSource::DropFinishedShots(double now) {
    std::erase_if(shots_, [now](const Shot& s) { return s.ends <= now; });
}

bool AudioSource::isPlaying() const {
    double now = Now();
    if (MainSounding(now)) return true;
    for (const Shot& s : shots_)
        if (s.ends > now) return true;
    return false;
}

float AudioSource::time() const {
    if (!playing_ || !playingClip_) return 0;
    double pos = paused_ ? pausedAt_ : Now() - startedAt_;
    double len = playingClip_->length();
    if (len <= 0) return 0;
    // 7 seconds into a looping 3-second clip reads as 1.
    if (playingLoop_) return static_cast<float>(std::fmod(pos, len));
    return pos < len ? static_cast<float>(pos) : 0.0f;  // a finished clip is back at its start
}

void AudioSource::SetTime(float seconds) {
    if (!playing_ || !playingClip_) return;
    double len = playingClip_->length();
    double pos = std::clamp<double>(seconds, 0, std::max(len, 0.0));
    if (paused_) {
        pausedAt_ = pos;
    } else {
        startedAt_ = Now() - pos;
    }
    // Decoded clips can't seek; a stream restarts at the new place.
    if (playingClip_->streamed() && voice_) {
        AudioDevice& d = Audio::device();
        d.Stop(voice_);
        voice_ = d.Play(*playingClip_, EffectiveVolume(1), playingLoop_, pos);
        // The replacement voice starts out sounding, so a paused source has to pause it again.
        if (paused_ && voice_) d.SetPaused(voice_, true);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine

#pragma once
// Where sound goes: the SDL_mixer device in a windowed run (InstallSdlAudio), a silent one in
// headless runs and tests.
//
// A device only makes sound. Whether a source is playing and how far it got is kept by the
// AudioSource on the real clock, the same with every device, so that game logic that waits for
// a clip's end runs alike with and without sound. A voice is one playing clip; its id stays
// harmless to use after the voice has ended.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;
using VoiceId = uint64_t;  // 0: no voice

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Gets the clip ready to play (decodes it or opens its stream); false when the device can't
    // use the file. Called when a clip is loaded and again before it plays; cheap once done.
    virtual bool Prepare(const AudioClip& clip) = 0;
    // Forgets what Prepare made for that clip id.
    virtual void Release(uint32_t clipId) = 0;
    // volume 0..1; offset seconds into the clip (streams only; decoded clips start at 0).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, double offset) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

class NullAudioDevice final : public AudioDevice {
  public:
    const char* name() const override { return "silent"; }
    bool Prepare(const AudioClip&) override { return true; }
    void Release(uint32_t) override {}
    VoiceId Play(const AudioClip&, float, bool, double) override { return ++lastVoice_; }
    void Stop(VoiceId) override {}
    void SetPaused(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}

  private:
    VoiceId lastVoice_ = 0;
};

class Audio {
  public:
    // The current device (the silent one until another is set). It lives until replaced.
    static AudioDevice& device();
    // Replaces the device (null: the silent one). Voices of the old device stop.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // Registers the Resources loader of AudioClip: "Sounds/whistle" finds Sounds/whistle.ogg or
    // .wav under the asset root; paths under "Music/" are streamed. A missing or damaged file
    // is reported once (Resources::ReportMissing) and loads as a silent stand-in. Idempotent.
    static void RegisterLoader();
    // RegisterLoader, then Resources::Load<AudioClip>(path); never null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
};

}  // namespace engine

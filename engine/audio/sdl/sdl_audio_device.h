#pragma once
// Sound through SDL_mixer: decoded clips on mixing channels, streamed clips as SDL_mixer's one
// music stream (a second streamed clip replaces the first).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
  public:
    // Opens the audio output; null with a one-line reason when it can't.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    // Frees every clip's data and closes the output.
    ~SdlAudioDevice() override;

    const char* name() const override { return "SDL_mixer"; }
    bool Prepare(const AudioClip& clip) override;
    void Release(uint32_t clipId) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, double offset) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;

  private:
    SdlAudioDevice() = default;
    struct Data {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        bool failed = false;
    };
    // A voice is a channel (or the music stream) and the generation of its use, so that a
    // voice that ended never touches the next sound on the same channel.
    static constexpr int kMusic = 0xFF;
    static VoiceId MakeVoice(int channel, uint32_t gen) {
        return (static_cast<VoiceId>(gen) << 8) | static_cast<VoiceId>(channel);
    }
    bool Current(VoiceId v, int& channel) const;

    std::unordered_map<uint32_t, Data> data_;
    std::vector<uint32_t> channelGen_;
    uint32_t musicGen_ = 0;
    bool subsystem_ = false;
};

// Switches sound on through SDL_mixer (main calls it when a window is used); also registers the
// AudioClip loader. When there is no usable sound output (no sound card, CI), prints one line on
// stderr and keeps the silent device. True when sound is on.
bool InstallSdlAudio();
// Back to the silent device, closing SDL_mixer; call before SDL_Quit.
void ShutdownSdlAudio();

}  // namespace engine

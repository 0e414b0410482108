/*
 * Plays clips through SDL_mixer. Open brings up the SDL audio subsystem, the OGG decoder, the
 * output and the channels in that order, and the destructor closes them again. Prepare loads a
 * clip's data on first use and keeps it by clip id until Release. Play hands out a voice holding a
 * channel and a generation; Stop, SetPaused and SetVolume check it with Current and do nothing
 * once that channel or the music stream has been used again.
 */
#include "engine/audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// Maps 0..1 to SDL_mixer's 0..128, rounding down: 0.5 gives 64 and 1.5 is clamped to 128. The
// lower clamp matters too, as SDL_mixer takes a negative volume as a query and changes nothing.
int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

// Sound libraries under SDL (ALSA above all) print their own lines when there is no sound card;
// the reason that matters comes back through SDL_GetError, and we print that once.
class QuietStderr {
  public:
    QuietStderr() {
        // Text still buffered must go out before the descriptor changes, or it would end up in
        // /dev/null.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved; without it the destructor could not
        // bring stderr back.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    // Declared after d, so it is destroyed first: stderr is back before a failed device is torn
    // down.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    d->subsystem_ = true;
    // OGG support is needed for music; WAV is built in.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        error = std::string("no OGG decoder in SDL_mixer (") + Mix_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the sound output (") + Mix_GetError() + ")";
        Mix_Quit();
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Filled only once the output is open; the destructor takes a non-empty list as the sign that
    // the mixer needs closing.
    d->channelGen_.assign(kChannels, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!channelGen_.empty()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [id, data] : data_) {
            if (data.chunk) Mix_FreeChunk(data.chunk);
            if (data.music) Mix_FreeMusic(data.music);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Prepare(const AudioClip& clip) {
    if (clip.silent()) return false;
    auto [it, fresh] = data_.try_emplace(clip.id());
    Data& d = it->second;
    // A known clip returns its first result, so a file that failed to load is not tried again
    // until Release drops the entry.
    if (!fresh) return !d.failed;
    if (clip.streamed()) {
        d.music = Mix_LoadMUS(clip.file().c_str());
    } else {
        d.chunk = Mix_LoadWAV(clip.file().c_str());
    }
    d.failed = !d.chunk && !d.music;
    return !d.failed;
}

void SdlAudioDevice::Release(uint32_t clipId) {
    auto it = data_.find(clipId);
    if (it == data_.end()) return;
    if (it->second.chunk) {
        // A chunk must not be freed while a channel plays it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second.chunk);
    }
    if (it->second.music) Mix_FreeMusic(it->second.music);  // halts it if playing
    data_.erase(it);
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop, double offset) {
    if (!Prepare(clip)) return 0;
    Data& d = data_[clip.id()];
    if (d.music) {
        // Only streams start at offset; a chunk starts from its beginning.
        if (Mix_FadeInMusicPos(d.music, loop ? -1 : 0, 0, std::max(offset, 0.0)) != 0) return 0;
        Mix_VolumeMusic(MixVolume(volume));
        return MakeVoice(kMusic, ++musicGen_);
    }
    int ch = Mix_PlayChannel(-1, d.chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: this sound is dropped
    // A channel keeps its volume from one sound to the next, so each use sets its own.
    Mix_Volume(ch, MixVolume(volume));
    // The generation is raised before use, so channel 0's first voice is 256 and not 0, the
    // failure value. Channel 3 on its second use gives 2 * 256 + 3 = 515.
    return MakeVoice(ch, ++channelGen_[static_cast<size_t>(ch)]);
}

bool SdlAudioDevice::Current(VoiceId v, int& channel) const {
    if (v == 0) return false;
    // Undoes MakeVoice: 515 gives channel 3, generation 2. A voice whose sound ended by itself
    // still matches until the channel is used again.
    channel = static_cast<int>(v & 0xFF);
    auto gen = static_cast<uint32_t>(v >> 8);
    if (channel == kMusic) return gen == musicGen_;
    return channel < kChannels && channelGen_[static_cast<size_t>(channel)] == gen;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    int ch;
    if (!Current(voice, ch)) return;
    if (ch == kMusic) {
        Mix_HaltMusic();
    } else {
        Mix_HaltChannel(ch);
    }
}

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) {
    int ch;
    if (!Current(voice, ch)) return;
    if (ch == kMusic) {
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    } else {
        paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    int ch;
    if (!Current(voice, ch)) return;
    if (ch == kMusic) {
        Mix_VolumeMusic(MixVolume(volume));
    } else {
        Mix_Volume(ch, MixVolume(volume));
    }
}

bool InstallSdlAudio() {
    // Comes before Open, so the loader is registered even when this returns false.
    Audio::RegisterLoader();
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    if (!device) {
        std::fprintf(stderr, "railwright: %s; playing without sound\n", error.c_str());
        return false;
    }
    Audio::SetDevice(std::move(device));
    return true;
}

void ShutdownSdlAudio() {
    Audio::SetDevice(nullptr);
}

}  // namespace engine

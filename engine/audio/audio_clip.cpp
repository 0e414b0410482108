/*
 * Builds clips from what a file's header says and gives each one a fresh id, which ties it to
 * whatever the audio device holds for it until the destructor releases that.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_device.h"

namespace engine {

namespace {
uint32_t g_nextClipId = 1;
}

AudioClip::AudioClip(std::string name, std::string file, AudioInfo info, bool streamed)
    : name_(std::move(name)),
      file_(std::move(file)),
      info_(info),
      streamed_(streamed),
      id_(g_nextClipId++) {}

AudioClip::~AudioClip() {
    Audio::device().Release(id_);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string name,
                                               bool streamed) {
    auto info = ReadAudioInfo(file);
    if (!info) return nullptr;
    // The constructor is private, so std::make_shared can't call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), file, *info, streamed));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, AudioInfo{}, false));
}

}  // namespace engine

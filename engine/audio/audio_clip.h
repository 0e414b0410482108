#pragma once
// A sound asset: a WAV or OGG Vorbis file and what its header says (length, rate, channels).
//
// Clips are shared (Resources caches them by path) and immutable. The audio device keeps the
// decoded data or the open stream, by the clip's id; a clip made from a missing or damaged file
// is a silent stand-in of length 0. Long tracks are streamed rather than decoded into memory:
// the loader streams everything under "Music/".

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_format.h"

namespace engine {

class AudioClip {
  public:
    // A clip for that file, or null when its header can't be read. `name` is the resource path.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string name,
                                               bool streamed);
    static std::shared_ptr<AudioClip> Silent(std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }                    // empty for a stand-in
    float length() const { return static_cast<float>(info_.length()); }  // seconds
    int frequency() const { return info_.sampleRate; }
    int channels() const { return info_.channels; }
    int64_t samples() const { return info_.frames; }
    bool streamed() const { return streamed_; }
    bool silent() const { return file_.empty(); }
    // Key of the device's data for this clip; never reused within a run.
    uint32_t id() const { return id_; }

  private:
    AudioClip(std::string name, std::string file, AudioInfo info, bool streamed);
    std::string name_;
    std::string file_;
    AudioInfo info_;
    bool streamed_;
    uint32_t id_;
};

}  // namespace engine

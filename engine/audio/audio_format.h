#pragma once
// What the headers of WAV and OGG Vorbis files say about their sound, read without decoding it,
// so that clip lengths are known in headless runs too.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AudioInfo {
    int channels = 0;
    int sampleRate = 0;  // frames per second
    int64_t frames = 0;  // samples per channel
    double length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// RIFF/WAVE: the fmt and data chunks (PCM, float, or another format with a fact chunk). Empty
// when the file is missing, not a WAV file, or its header is broken.
std::optional<AudioInfo> ReadWavInfo(const std::string& file);
// Ogg Vorbis: channels and rate from the identification header, frames from the granule
// position of the stream's last page; pages are checked against their CRC. Empty when the file
// is missing, not Ogg Vorbis, or damaged.
std::optional<AudioInfo> ReadOggInfo(const std::string& file);
// By the file's first bytes.
std::optional<AudioInfo> ReadAudioInfo(const std::string& file);

}  // namespace engine

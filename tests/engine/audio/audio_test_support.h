/*
 * Makes WAV files from a short description, reads and writes whole files, and provides an audio
 * device that logs instead of sounding. A test fills in a WavLayout, turns it into bytes with
 * WavBytes, saves them with WriteFile and gives the path to the code under test. The samples are
 * all zero bytes, as the tests look at headers and timing only.
 */
#pragma once
// Files and a recording device for the audio tests.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace audio_testing {

// The committed test data (CTest sets RW_TEST_DATA; else the source tree's).
inline std::string TestData(const std::string& name) {
    // An empty variable counts as unset.
    const char* env = std::getenv("RW_TEST_DATA");
    std::string root = env && *env ? env : std::string(RW_SOURCE_ASSET_DIR) + "/../tests/data";
    return root + "/" + name;
}

// Tests fill this by position, as in {1, 8000, 16, 1, 4000}, so the order of the fields matters.
// The defaults describe half a second: 4000 frames at 8000 Hz.
struct WavLayout {
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int format = 1;  // 1 PCM, 3 float
    int64_t frames = 4000;
    bool listChunkFirst = false;  // an odd-sized chunk before fmt, padded to even
    bool openDataSize = false;    // data size left at 0xFFFFFFFF by a streaming writer
};

// Low byte first, as RIFF requires: 8000 is 0x1F40 and is written as 40 1F. Bits above the
// sixteenth are dropped.
inline void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The body is built first because the RIFF size counts everything after itself, from WAVE on.
// Without the LIST chunk the samples start at byte 44, and the broken-header tests rely on these
// offsets.
inline std::string WavBytes(const WavLayout& w) {
    // Bytes per frame across all channels: stereo float is 2 * 32 / 8 = 8.
    uint32_t block = static_cast<uint32_t>(w.channels * w.bits / 8);
    uint32_t dataSize = static_cast<uint32_t>(w.frames) * block;
    std::string body = "WAVE";
    if (w.listChunkFirst) {
        body += "LIST";
        // The size leaves out the pad byte, so a reader has to skip 4 bytes here, not 3, to land
        // on the fmt tag.
        Put32(body, 3);
        body += "abc";
        body += '\0';  // pad byte
    }
    body += "fmt ";
    Put32(body, 16);
    Put16(body, static_cast<uint32_t>(w.format));
    Put16(body, static_cast<uint32_t>(w.channels));
    Put32(body, static_cast<uint32_t>(w.rate));
    Put32(body, static_cast<uint32_t>(w.rate) * block);
    Put16(body, block);
    Put16(body, static_cast<uint32_t>(w.bits));
    body += "data";
    // Only the stated size changes; the real samples are still appended.
    Put32(body, w.openDataSize ? 0xFFFFFFFFu : dataSize);
    body.append(dataSize, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// file can be read as soon as this returns.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Records what sources ask of the device, one line per call.
class RecordingDevice : public engine::AudioDevice {
  public:
    // Keeps a reference, so the vector must outlive the device.
    explicit RecordingDevice(std::vector<std::string>& log) : log_(log) {}
    const char* name() const override { return "recording"; }
    bool Prepare(const engine::AudioClip&) override { return true; }
    void Release(uint32_t) override {}
    engine::VoiceId Play(const engine::AudioClip& c, float volume, bool loop, double) override {
        log_.push_back("play " + c.name() + " " + Num(volume) + (loop ? " loop" : ""));
        // Numbers start at 1 and are not reused, so a later stop or pause line identifies its play
        // line.
        return ++last_;
    }
    void Stop(engine::VoiceId v) override { log_.push_back("stop " + std::to_string(v)); }
    void SetPaused(engine::VoiceId v, bool p) override {
        log_.push_back((p ? "pause " : "resume ") + std::to_string(v));
    }
    void SetVolume(engine::VoiceId v, float volume) override {
        log_.push_back("volume " + std::to_string(v) + " " + Num(volume));
    }

  private:
    // Two fixed decimals let the tests compare volumes as exact text.
    static std::string Num(float v) {
        char b[16];
        std::snprintf(b, sizeof b, "%.2f", v);
        return b;
    }
    std::vector<std::string>& log_;
    engine::VoiceId last_ = 0;
};

}  // namespace audio_testing

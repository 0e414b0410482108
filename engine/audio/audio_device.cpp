#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {
// Never destroyed at exit: clips cached in statics release their data through the device while
// the program ends, in no particular order.
NullAudioDevice* Silent() {
    static auto* silent = new NullAudioDevice();
    return silent;
}
AudioDevice*& Current() {
    static AudioDevice* current = Silent();
    return current;
}
bool g_loaderRegistered = false;

std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
    auto file = Resources::FindFile(path, {".ogg", ".wav"});
    if (!file) {
        Resources::ReportMissing("missing audio clip", path);
        return AudioClip::Silent(path);
    }
    bool streamed = path.rfind("Music/", 0) == 0;
    auto clip = AudioClip::FromFile(*file, path, streamed);
    if (!clip) {
        Resources::ReportMissing("damaged audio clip", *file);
        return AudioClip::Silent(path);
    }
    // Decoding now keeps the first play from stalling a frame.
    if (!Audio::device().Prepare(*clip)) Resources::ReportMissing("unplayable audio clip", *file);
    return clip;
}
}  // namespace

AudioDevice& Audio::device() {
    return *Current();
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    AudioDevice* old = Current();
    Current() = device ? device.release() : Silent();
    if (old != Silent()) delete old;
}

void Audio::RegisterLoader() {
    if (g_loaderRegistered) return;
    g_loaderRegistered = true;
    Resources::SetLoader<AudioClip>(LoadClip);
}

std::shared_ptr<AudioClip> Audio::Load(const std::string& path) {
    RegisterLoader();
    auto clip = Resources::Load<AudioClip>(path);
    return clip ? clip : AudioClip::Silent(path);
}

}  // namespace engine

// Every sound file the game names, as shipped: it exists, its header reads as OGG Vorbis or WAV,
// sox decodes the whole stream, and its length and loudness are those of what it stands for
// (music tracks of 1.5 to 3 minutes within a few dB of each other, short effects), with no
// sample at full scale.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/audio_format.h"
#include "engine/resources/resources.h"
#include "scenes/sound_setup.h"

namespace {

struct Levels {
    double peakDb = 0, rmsDb = 0;
};

// sox's measure of the decoded file; empty when sox cannot decode it.
std::optional<Levels> Measure(const std::string& file) {
    const std::string cmd = "sox '" + file + "' -n stats 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    if (pclose(p) != 0) return std::nullopt;
    std::smatch pk, rms;
    if (!std::regex_search(out, pk, std::regex(R"(Pk lev dB\s+(-?[0-9.]+))")) ||
        !std::regex_search(out, rms, std::regex(R"(RMS lev dB\s+(-?[0-9.]+))")))
        return std::nullopt;
    return Levels{std::stod(pk[1]), std::stod(rms[1])};
}

TEST(SoundAssets, EveryNamedFileIsThereReadableAndOfItsKind) {
    std::vector<double> musicRms;
    for (const char* name : game::kSoundResources) {
        SCOPED_TRACE(name);
        const bool music = std::string(name).rfind("Music/", 0) == 0;
        auto file = engine::Resources::FindFile(name, {".ogg", ".wav"});
        ASSERT_TRUE(file.has_value());
        auto info = engine::ReadAudioInfo(*file);
        ASSERT_TRUE(info.has_value()) << *file;
        EXPECT_GE(info->sampleRate, 22050);
        if (music) {
            EXPECT_GE(info->length(), 90.0);
            EXPECT_LE(info->length(), 180.0);
        } else {
            EXPECT_GE(info->length(), 0.2);
            EXPECT_LE(info->length(), 2.5);
        }
        auto levels = Measure(*file);
        ASSERT_TRUE(levels.has_value()) << "sox cannot decode " << *file;
        EXPECT_LT(levels->peakDb, -0.3) << "clips";
        EXPECT_GT(levels->rmsDb, -24.0) << "too quiet";
        EXPECT_LT(levels->rmsDb, -12.0) << "too loud";
        if (music) musicRms.push_back(levels->rmsDb);
    }
    ASSERT_EQ(musicRms.size(), 5u);
    for (double r : musicRms)
        EXPECT_NEAR(r, musicRms.front(), 2.0);
}

}  // namespace

// Our half of tests/crosscheck/nrbf_mono.sh, which sets NRBF_MONO_DIR: writes our files into
// $NRBF_MONO_DIR/ours for Mono to verify, and checks the files Mono wrote into
// $NRBF_MONO_DIR/mono. Skipped without the variable.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "check_cases.h"
#include "platform/nrbf/file.h"

namespace {

const char* MonoDir() {
    return std::getenv("NRBF_MONO_DIR");
}

TEST(NrbfMonoCrossCheck, WritesOurFilesForMono) {
    if (!MonoDir()) GTEST_SKIP() << "NRBF_MONO_DIR not set; run tests/crosscheck/nrbf_mono.sh";
    const std::filesystem::path dir = std::filesystem::path(MonoDir()) / "ours";
    std::filesystem::create_directories(dir);
    for (const auto& c : nrbf_check::Cases()) {
        if (!c.build) continue;
        nrbf::Status saved = nrbf::SaveFile((dir / (c.name + ".bin")).string(), c.build());
        EXPECT_TRUE(saved.ok()) << c.name << ": " << saved.error();
    }
}

TEST(NrbfMonoCrossCheck, ReadsMonoFiles) {
    if (!MonoDir()) GTEST_SKIP() << "NRBF_MONO_DIR not set; run tests/crosscheck/nrbf_mono.sh";
    const std::filesystem::path dir = std::filesystem::path(MonoDir()) / "mono";
    for (const auto& c : nrbf_check::Cases()) {
        auto doc = nrbf::LoadFile((dir / (c.name + ".bin")).string());
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error();
        EXPECT_EQ(c.check(*doc), "") << c.name;
    }
}

}  // namespace

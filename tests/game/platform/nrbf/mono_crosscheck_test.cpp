// Our half of tests/crosscheck/nrbf_mono.sh, which sets NRBF_MONO_DIR: writes our files into
// $NRBF_MONO_DIR/ours for Mono to verify, checks the files Mono wrote into $NRBF_MONO_DIR/mono,
// and rebuilds the level of Mono's level save. Skipped without the variable.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "check_cases.h"
#include "level/level_serializer.h"
#include "platform/nrbf/file.h"
#include "support/level_fixture.h"
#include "trains/locomotive_script.h"

namespace {

// Null means the variable is unset. Each test checks that first, because a path cannot be built
// from a null pointer.
const char* MonoDir() {
    return std::getenv("NRBF_MONO_DIR");
}

TEST(NrbfMonoCrossCheck, WritesOurFilesForMono) {
    if (!MonoDir()) GTEST_SKIP() << "NRBF_MONO_DIR not set; run tests/crosscheck/nrbf_mono.sh";
    const std::filesystem::path dir = std::filesystem::path(MonoDir()) / "ours";
    std::filesystem::create_directories(dir);
    for (const auto& c : nrbf_check::Cases()) {
        // Cases without a builder have no file of ours to write; ReadsMonoFiles still checks them.
        if (!c.build) continue;
        nrbf::Status saved = nrbf::SaveFile((dir / (c.name + ".bin")).string(), c.build());
        EXPECT_TRUE(saved.ok()) << c.name << ": " << saved.error();
    }
}

TEST(NrbfMonoCrossCheck, ReadsMonoFiles) {
    if (!MonoDir()) GTEST_SKIP() << "NRBF_MONO_DIR not set; run tests/crosscheck/nrbf_mono.sh";
    const std::filesystem::path dir = std::filesystem::path(MonoDir()) / "mono";
    for (const auto& c : nrbf_check::Cases()) {
        // Unlike the writing test, this loop skips no case, so Mono must have written a file for
        // each. The first unreadable one ends the test, while wrong fields are only noted.
        auto doc = nrbf::LoadFile((dir / (c.name + ".bin")).string());
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error();
        EXPECT_EQ(c.check(*doc), "") << c.name;
    }
}

TEST(NrbfMonoCrossCheck, RestoresMonoLevelSave) {
    if (!MonoDir()) GTEST_SKIP() << "NRBF_MONO_DIR not set; run tests/crosscheck/nrbf_mono.sh";
    // Declared before `app`, so it is destroyed after it.
    level_testing::LevelStatics statics;
    game::startup* st = nullptr;
    // The callback fills `st`, and it must have run by the time the constructor returns, because
    // `st` is dereferenced below.
    testing_support::TestApp app([&](engine::Scene& s) { st = level_testing::BuildLevelScene(s); });
    // copy_file throws if the destination already exists, so no level save may be there at this
    // point.
    std::filesystem::copy_file(std::filesystem::path(MonoDir()) / "mono" / "save_level_dat.bin",
                               game::LevelSerializer::destination());
    ASSERT_TRUE(game::LevelSerializer::UnSerialize(*st));
    EXPECT_EQ(game::ListOfCities::maxExistingCity, 2);
    game::ListOfRails* rails = game::ListOfRails::GetInstance();
    ASSERT_NE(rails->GetRail(3, 4, 315, false), nullptr);
    // Both lookups are ASSERTs, and this one also guards the dereference on the next line.
    ASSERT_NE(rails->GetRail(5, 6, 135, true), nullptr);
    EXPECT_EQ(rails->GetRail(5, 6, 135, true)->railType, 2);
    const auto& trains = game::ListOfTrains::GetInstance()->listOfTrains;
    // The size must be certain before trains[0] and trains[1] are indexed.
    ASSERT_EQ(trains.size(), 2u);
    EXPECT_EQ(trains[0]->m_curColor, game::ColorOfTrain::multicolor);
    EXPECT_EQ(trains[0]->listCarriages.size(), 2u);
    // 8.75 is exact in binary, so plain equality is enough.
    EXPECT_EQ(trains[0]->position_on_rail, 8.75f);
    // Pointers are compared: the train must stand on the city's own rail object, not on an equal
    // copy.
    EXPECT_EQ(
        trains[1]->GetCurRail(),
        game::ListOfCities::GetInstance()->GetCity(game::ColorOfTrain::Yellow)->cityRail.get());
    EXPECT_EQ(game::ListOfTrains::GetInstance()->listOfCrashes.size(), 1u);
    EXPECT_EQ(game::startup::listOfBisyTrains[3], 0) << "no Green city to wait at";
    EXPECT_EQ(game::startup::iCountBisyTrains, 1);
    EXPECT_TRUE(
        game::ListOfCities::GetInstance()->GetCity(game::ColorOfTrain::Yellow)->blockedCity);
    // whenNextTrain is a point on the game clock, so the time left is its distance from now; the
    // tolerance covers float rounding.
    EXPECT_NEAR(st->whenNextTrain - engine::Time::time, 12.5, 1e-3);
}

}  // namespace

/*
 * Checks that LoadScene only requests a change, which the next frame carries out by destroying the
 * old scene's objects and building the registered scene, and that an unknown name is refused and
 * leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

struct Counter {
    static inline int survivors = 0;  // statics survive a scene change
};

struct Loader : Component {
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

TEST(SceneManager, LoadIsDeferredToTheNextFrameAndReplacesEverything) {
    // Declared before the TestApp, so it is destroyed after it: the pointer held by Loader stays
    // valid even if OnDestroy runs during teardown.
    int destroyed = 0;
    TestApp t(
        [&](Scene& s) { s.CreateObject("old")->AddComponent<Loader>()->destroyed = &destroyed; });
    SceneManager::Register("second", [](Scene& s) { s.CreateObject("new"); });
    Counter::survivors = 7;

    EXPECT_TRUE(SceneManager::LoadScene("second"));
    EXPECT_NE(Find("old"), nullptr) << "nothing happens until the frame ends";
    EXPECT_EQ(destroyed, 0);
    t.Frames(1);
    EXPECT_EQ(Find("old"), nullptr);
    EXPECT_NE(Find("new"), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
    EXPECT_EQ(Counter::survivors, 7);
}

TEST(SceneManager, UnknownSceneIsRefused) {
    TestApp t([](Scene& s) { s.CreateObject("kept"); });
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    t.Frames(1);
    EXPECT_NE(Find("kept"), nullptr);
}

}  // namespace

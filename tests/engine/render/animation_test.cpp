/*
 * Plays a short clip on a small object tree inside a TestApp and checks the resulting poses, state
 * names and order of events. Each test puts an Animation or Animator on the root, gives it clips,
 * then runs one frame so that playback has started before time is advanced. The clip's events
 * append to a vector owned by the test, so that log shows what ran, how often and in which order.
 */
#include <gtest/gtest.h>

#include "engine/render/animation.h"
#include "engine/render/animator.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// A door on "Frame/Door" that slides 4 units in 1 s; a lamp that switches on at 0.5 s.
std::shared_ptr<AnimationClip> DoorClip(std::vector<std::string>& log) {
    // The event closures hold a reference to log, so it must exist for as long as the events can
    // fire.
    auto c = std::make_shared<AnimationClip>();
    // The keys go in latest first, so the clip must order them by time for the door to run from 0
    // to 4.
    c->AddKey("Frame/Door", AnimationClip::Property::Position, 1, {4, 0, 0});
    c->AddKey("Frame/Door", AnimationClip::Property::Position, 0, {0, 0, 0});
    c->AddActiveKey("Lamp", 0, false);
    c->AddActiveKey("Lamp", 0.5f, true);
    c->AddEvent(0, [&log] { log.push_back("start"); });
    c->AddEvent(0.5f, [&log] { log.push_back("half"); });
    c->AddEndEvent([&log] { log.push_back("end"); });
    return c;
}

struct Rig {
    GameObject* root;
    GameObject* door;
    GameObject* lamp;
};

// Names and parents must match the clip's paths, which start below the root: "Frame/Door" goes
// from Gate to Frame to Door.
Rig MakeRig(Scene& s) {
    Rig r;
    r.root = s.CreateObject("Gate");
    GameObject* frame = s.CreateObject("Frame", r.root->transform());
    r.door = s.CreateObject("Door", frame->transform());
    r.lamp = s.CreateObject("Lamp", r.root->transform());
    return r;
}

}  // namespace

TEST(Animation, TracksMoveChildPathsAndEventsRunOnceAtTheirTimes) {
    TestApp app;
    std::vector<std::string> log;
    Rig rig = MakeRig(app.scene());
    auto* anim = rig.root->AddComponent<Animation>();
    anim->clip = DoorClip(log);
    app.Frames(1);  // Start: plays automatically
    EXPECT_TRUE(anim->isPlaying());
    app.Seconds(0.25);
    EXPECT_EQ(log, std::vector<std::string>({"start"}));
    // Compared with the clip's own time, not 0.25, because the starting frame and whole frames may
    // shift it; 4 units in 1 s gives x = 4 * time.
    EXPECT_NEAR(rig.door->transform()->localPosition().x, 4 * anim->time(), 1e-4f);
    EXPECT_FALSE(rig.lamp->activeSelf());
    app.Seconds(0.5);
    EXPECT_EQ(log, std::vector<std::string>({"start", "half"}));
    EXPECT_TRUE(rig.lamp->activeSelf());
    app.Seconds(0.5);
    EXPECT_EQ(log, std::vector<std::string>({"start", "half", "end"}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(rig.door->transform()->localPosition().x, 4.0f);  // held at the last key
    app.Seconds(1);
    EXPECT_EQ(log.size(), 3u);
    // Play again from the start; speed 2 halves the time.
    anim->speed = 2;
    anim->Play();
    // At speed 2 these 0.55 s cover 1.1 s of the clip, just past its end at 1 s.
    app.Seconds(0.55);
    EXPECT_EQ(log, std::vector<std::string>({"start", "half", "end", "start", "half", "end"}));
}

TEST(Animation, LoopingRunsEventsEachCycleAndStopHolds) {
    TestApp app;
    std::vector<std::string> log;
    Rig rig = MakeRig(app.scene());
    auto* anim = rig.root->AddComponent<Animation>();
    anim->clip = DoorClip(log);
    anim->clip->loop = true;
    app.Frames(1);
    app.Seconds(2.2);
    // Cycles at 0, 1, 2: starts and halves of the first two, ends of the first two, and the
    // start of the third.
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "half"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 2);
    anim->Stop();
    const float x = rig.door->transform()->localPosition().x;
    app.Seconds(0.5);
    EXPECT_EQ(rig.door->transform()->localPosition().x, x);
    // 3 + 2 + 2 entries. The third cycle's "half" was due 0.3 s after the stop, so an eighth would
    // appear if time still ran.
    EXPECT_EQ(log.size(), 7u);
}

TEST(Animation, AnEventMayStopOrRestartThePlayback) {
    TestApp app;
    std::vector<std::string> log;
    Rig rig = MakeRig(app.scene());
    auto* anim = rig.root->AddComponent<Animation>();
    anim->clip = DoorClip(log);
    // Shares its time with the "half" event, which must still be logged, while the end at 1 s must
    // not run although 1.5 s pass.
    anim->clip->AddEvent(0.5f, [&] { anim->Stop(); });
    app.Frames(1);
    app.Seconds(1.5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(log, std::vector<std::string>({"start", "half"}));  // no end: stopped before it
}

TEST(Animator, TriggersMoveBetweenStatesAndAreConsumed) {
    TestApp app;
    std::vector<std::string> log;
    Rig rig = MakeRig(app.scene());
    auto idle = std::make_shared<AnimationClip>();
    idle->loop = true;
    idle->minLength = 1;
    auto open = DoorClip(log);
    auto* an = rig.root->AddComponent<Animator>();
    an->AddState("Idle", idle);
    an->AddState("Open", open);
    // A state may have no clip; the door then keeps the pose that the previous state left, as
    // checked below.
    an->AddState("Closed", nullptr);
    an->AddTransition("Idle", "Open", "open");
    an->AddTransition("Open", "Closed", "");  // when the opening ends
    an->AddTransition("", "Idle", "reset");   // from anywhere
    EXPECT_EQ(an->currentStateName(), "");
    app.Frames(1);
    EXPECT_EQ(an->currentStateName(), "Idle");
    // A trigger no transition of this state wants stays raised.
    an->SetTrigger("reset");
    app.Frames(1);
    EXPECT_EQ(an->currentStateName(), "Idle");
    // The transition from anywhere leads to Idle itself, so it is not taken while Idle is current
    // and the trigger is not consumed.
    EXPECT_TRUE(an->IsTriggerSet("reset"));
    // Left raised, it would be wanted once Open is current and would pull the animator back to
    // Idle.
    an->ResetTrigger("reset");
    an->SetTrigger("open");
    app.Frames(1);
    EXPECT_EQ(an->currentStateName(), "Open");
    EXPECT_FALSE(an->IsTriggerSet("open"));
    // One frame both takes the transition and runs the new clip's event at time 0.
    EXPECT_EQ(log, std::vector<std::string>({"start"}));
    app.Seconds(1.1);
    EXPECT_EQ(an->currentStateName(), "Closed");
    EXPECT_EQ(log, std::vector<std::string>({"start", "half", "end"}));
    EXPECT_FLOAT_EQ(rig.door->transform()->localPosition().x, 4.0f);
    an->SetTrigger("reset");
    app.Frames(1);
    EXPECT_EQ(an->currentStateName(), "Idle");
}

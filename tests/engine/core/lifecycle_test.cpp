/*
 * Pins down when the engine calls a component's lifecycle methods and in what order: probes write
 * each call into one shared log, which is compared with the expected list. The fixture owns a
 * TestApp, whose scene the tests fill and whose frames or seconds they step by hand. On an active
 * object Awake and OnEnable come at creation, Start and the updates with a frame, and a destroyed
 * object goes at the end of one. Ref handles and scene lookups are checked against the same
 * moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Outlives the single test, hence the clearing in SetUp. Some tests also clear it midway, to
// compare only the calls that follow.
std::vector<std::string> g_log;

struct Probe : Component {
    // Read at the moment of each call, so a name set after AddComponent shows only in later
    // entries; on an active object Awake and OnEnable are by then logged as "p".
    std::string id = "p";
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    TestApp t;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateOnNextFrame) {
    GameObject* g = t.scene().CreateObject("a");
    g->AddComponent<Probe>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    t.Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                               "p.LateUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
    // Inside a builder AddComponent does not wake the probe at once, as it does in the test above.
    // The id is therefore set before the first entry is logged, and a builder can't count on Awake
    // having run.
    Prefab prefab{"probe", [](Scene& s) {
                      GameObject* g = s.CreateObject("built");
                      auto* p = g->AddComponent<Probe>();
                      p->id = "configured";
                      return g;
                  }};
    t.scene().Instantiate(prefab);
    EXPECT_EQ(g_log, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablingStopsOnlyPerFrameCalls) {
    GameObject* g = t.scene().CreateObject("a");
    // Has to come before AddComponent, which on an active object would call Awake and OnEnable
    // right away.
    g->SetActive(false);
    auto* p = g->AddComponent<Probe>();
    t.Frames(1);
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                               "p.LateUpdate"}));
    g_log.clear();

    int fired = 0;
    // Set up while the component is still enabled; the ten frames below are long enough for the
    // 0.05 s to pass.
    p->Invoke([&] { ++fired; }, 0.05f);
    p->SetEnabled(false);
    t.Frames(10);
    EXPECT_EQ(fired, 1) << "a disabled component keeps its delayed calls";
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameGetsStartWhenEnabled) {
    auto* p = t.scene().CreateObject("a")->AddComponent<Probe>();
    p->SetEnabled(false);
    t.Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    p->SetEnabled(true);
    t.Frames(1);
    EXPECT_EQ(g_log.back(), "p.LateUpdate");
    // The log ends with Start, Update, LateUpdate, so the third entry from the end is Start.
    EXPECT_EQ(g_log[g_log.size() - 3], "p.Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameWithChildrenAndRefsExpire) {
    GameObject* parent = t.scene().CreateObject("parent");
    GameObject* child = t.scene().CreateObject("child", parent->transform());
    auto* pp = parent->AddComponent<Probe>();
    pp->id = "parent";
    auto* cp = child->AddComponent<Probe>();
    cp->id = "child";
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Probe> probeRef(cp);
    t.Frames(1);
    g_log.clear();

    // Only marks the object. At the end of the next frame the parent goes first, then the child,
    // each with OnDisable before OnDestroy.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_EQ(t.scene().Find("parent"), parent);
    t.Frames(1);
    // From here on the raw pointers parent, child, pp and cp dangle; only the Refs can still be
    // asked.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(t.scene().Find("child"), nullptr);
    // Both still updated in the frame of the destroy, then torn down.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate",
                                        "child.LateUpdate", "parent.OnDisable", "parent.OnDestroy",
                                        "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* g = t.scene().CreateObject("a");
    Ref<GameObject> ref(g);
    Destroy(g, 0.5f);
    t.Seconds(0.45);
    EXPECT_TRUE(ref);
    Time::timeScale = 0;
    t.Seconds(2);
    EXPECT_TRUE(ref) << "a paused game does not run delayed destroys";
    Time::timeScale = 1;
    // Brings game time to 0.45 + 0 + 0.1 = 0.55 s, past the 0.5 s asked for. The two seconds at
    // timeScale 0 added nothing.
    t.Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindByNamePathAndTagInCreationOrderSkippingInactive) {
    Scene& s = t.scene();
    GameObject* a = s.CreateObject("Rail");
    a->tag = "Rail";
    GameObject* b = s.CreateObject("Rail");
    b->tag = "Rail";
    GameObject* c = s.CreateObject("Rail");
    c->tag = "Rail";
    GameObject* arrow = s.CreateObject("loftBeg", b->transform());
    b->SetActive(false);
    EXPECT_EQ(s.Find("Rail"), a);
    EXPECT_EQ(s.FindGameObjectsWithTag("Rail"), (std::vector<GameObject*>{a, c}));
    EXPECT_EQ(s.Find("Rail/loftBeg"), nullptr) << "the only match is under an inactive parent";
    EXPECT_EQ(b->transform()->Find("loftBeg"), arrow->transform()) << "child paths see inactive";
    b->SetActive(true);
    // The first Rail has no such child, so the lookup must go on to the next object of that name
    // instead of giving up.
    EXPECT_EQ(s.Find("Rail/loftBeg"), arrow);
}

// Components without per-frame work drop out of the per-frame walk; those with it keep their
// creation order through destroys, additions and being switched off and on again.
struct Quiet : Component {
    void Start() override { g_log.push_back("quiet.Start"); }
};

TEST_F(LifecycleTest, PerFrameCallsKeepCreationOrderAsQuietComponentsDropOut) {
    Scene& s = t.scene();
    auto probe = [&](const char* id) {
        GameObject* g = s.CreateObject(id);
        g->AddComponent<Quiet>();
        auto* p = g->AddComponent<Probe>();
        p->id = id;
        return p;
    };
    Probe* a = probe("a");
    probe("b");
    Probe* c = probe("c");
    // Lets the Quiet components have their Start, after which they have no per-frame work, before
    // the first destroy.
    t.Frames(2);
    Destroy(a->gameObject());
    t.Frames(1);
    c->SetEnabled(false);
    // Created while c is off: once c is back it must take its old place between b and d, not the
    // end of the walk.
    probe("d");
    t.Frames(1);
    c->SetEnabled(true);
    // Also drops the OnEnable of c, which leaves one plain frame to compare.
    g_log.clear();
    t.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.Update", "c.Update", "d.Update", "b.LateUpdate",
                                               "c.LateUpdate", "d.LateUpdate"}));
}

}  // namespace

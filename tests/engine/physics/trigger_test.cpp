/*
 * Checks trigger contacts: which pairs of colliders count as overlapping, and when, how often and
 * in what order OnTriggerEnter is called. Listeners append to one global log. A test places
 * colliders, runs frames so that physics finds the pairs, and compares the log with what it
 * expects. The log outlives the tests, so it has to be cleared before a new scenario starts, and
 * again between phases when only the new calls matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

std::vector<std::string> g_log;

// Logs "<own object><-<other object>" for every trigger call it hears.
struct Listener : Component {
    void OnTriggerEnter(Collider& other) override {
        g_log.push_back(gameObject()->name + "<-" + other.gameObject()->name);
    }
};

// Free functions, so that the case table can build into any scene it is handed, without the
// fixture.
GameObject* Sphere(Scene& s, const std::string& name, Vector3 at, float radius) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(at);
    g->AddComponent<SphereCollider>()->radius = radius;
    g->AddComponent<Listener>();
    return g;
}
// The angles are in degrees and the size is the full edge length, so an unturned box of size 2 has
// its faces 1 from its centre.
GameObject* Box(Scene& s, const std::string& name, Vector3 at, Vector3 size, float yaw = 0,
                float roll = 0) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(at);
    g->transform()->SetEulerAngles(Vector3(0, yaw, roll));
    g->AddComponent<BoxCollider>()->size = size;
    g->AddComponent<Listener>();
    return g;
}

class TriggerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    GameObject* Sphere(const std::string& name, Vector3 at, float radius) {
        // The leading :: is needed: inside the class, the plain name finds this member and hides
        // the free function.
        return ::Sphere(t.scene(), name, at, radius);
    }
    TestApp t;
};

// The boxes are posed first and then parented with false, which keeps their local poses. The
// parent therefore turns both as one, and the distance and angle between them stay as given. With
// true they would keep their world poses and the turn would have no effect.
void CrossedEdges(Scene& s, float distance) {
    GameObject* turn = s.CreateObject("turn");
    turn->transform()->SetEulerAngles(Vector3(20, 30, 10));
    Box(s, "A", {0, 0, 0}, Vector3(2), 0, 45)->transform()->SetParent(turn->transform(), false);
    Box(s, "B", {distance, 0, 0}, Vector3(2), 45)->transform()->SetParent(turn->transform(), false);
}

using Log = std::vector<std::string>;
// A comes first because its collider is made first. The comparison includes the order.
const Log kBoth = {"A<-B", "B<-A"};
const Log kNone = {};

TEST(Triggers, PairsThatStartToOverlapAreReportedToBothSides) {
    const float diag = std::sqrt(2.0f);  // half-diagonal of a 2-wide box turned 45 degrees
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;  // makes A then B
        Log expected;
    };
    const Case cases[] = {
        {"spheres overlapping",
         [](Scene& f) {
             Sphere(f, "A", {0, 0, 0}, 1);
             Sphere(f, "B", {1.5f, 0, 0}, 1);
         },
         kBoth},
        {"spheres apart",
         [](Scene& f) {
             Sphere(f, "A", {0, 0, 0}, 1);
             // The radii add up to 2, so a gap of 0.01 remains.
             Sphere(f, "B", {2.01f, 0, 0}, 1);
         },
         kNone},
        {"spheres touching",
         [](Scene& f) {
             // The distance equals the sum of the radii: touching counts as overlapping.
             Sphere(f, "A", {0, 0, 0}, 1);
             Sphere(f, "B", {0, 2, 0}, 1);
         },
         kBoth},
        {"sphere at the corner of a turned box",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 45);
             // The turned corner reaches x = 1.41 and the sphere begins at 1.3. In the next case
             // the unturned face ends at 1, so the same sphere stays clear.
             Sphere(f, "B", {1.8f, 0, 0}, 0.5f);
         },
         kBoth},
        {"sphere beside the same box unturned",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 0);
             Sphere(f, "B", {1.8f, 0, 0}, 0.5f);
         },
         kNone},
        {"sphere inside the turned box's bounds but off its face",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 45);
             // Along the diagonal the sphere's centre is 1.2 * sqrt(2) = 1.70 away and the box's
             // face 1, leaving a gap of 0.70 against a radius of 0.3. A test of the bounds alone
             // would report a contact.
             Sphere(f, "B", {1.2f, 0, 1.2f}, 0.3f);
         },
         kNone},
        {"boxes turned 45 degrees, overlapping",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 45);
             // The centres are 1.3 * sqrt(2) = 1.84 apart along the facing sides, less than the
             // two half-widths of 1 each.
             Box(f, "B", {1.3f, 0, 1.3f}, Vector3(2), 45);
         },
         kBoth},
        {"boxes turned 45 degrees, bounds overlap but faces apart",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 45);
             // The centres are now 2.83 apart along the facing sides, more than 2, while along X
             // the bounds still overlap: 2 against 2.83.
             Box(f, "B", {2, 0, 2}, Vector3(2), 45);
         },
         kNone},
        {"turned box against an upright one, corner into face",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 0);
             // The corner reaches back to 2.3 - 1.41 = 0.89, inside the face at 1. In the next
             // case it stops at 2.45 - 1.41 = 1.04, just outside.
             Box(f, "B", {2.3f, 0, 0}, Vector3(2), 45);
         },
         kBoth},
        {"turned box corner just short of a face",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 0);
             Box(f, "B", {2.45f, 0, 0}, Vector3(2), 45);
         },
         kNone},
        // A's edge along Z points at +X, B's edge along Y at -X: only the cross product of the
        // two edges can tell them apart; they meet below 2 * sqrt(2) = 2.83. The pair is turned
        // as a whole so that its bounds overlap either way.
        {"crossed edges apart", [](Scene& f) { CrossedEdges(f, 3.0f); }, kNone},
        {"crossed edges overlapping", [](Scene& f) { CrossedEdges(f, 2.7f); }, kBoth},
        {"boxes touching face to face",
         [](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2));
             Box(f, "B", {2, 0, 0}, Vector3(2));
         },
         kBoth},
        {"turned box touching a face with its edge",
         [diag](Scene& f) {
             Box(f, "A", {0, 0, 0}, Vector3(2), 45);
             // The left face lies at (diag + 1) - 1 = diag, right on A's edge. The turned edge is
             // a rounded value, so the overlap test must not lose the contact to a difference in
             // the last digits.
             Box(f, "B", {diag + 1, 0, 0}, Vector3(2));
         },
         kBoth},
        {"box scaled by its parent",
         [](Scene& f) {
             GameObject* p = f.CreateObject("parent");
             p->transform()->SetLocalScale(Vector3(3, 1, 1));
             // Passing false lets the parent's scale act on the box: its half-width becomes 3,
             // past the sphere's near side at 2.9. With its own half-width of 1 it would be far
             // from touching.
             Box(f, "A", {0, 0, 0}, Vector3(2))->transform()->SetParent(p->transform(), false);
             Sphere(f, "B", {3.4f, 0, 0}, 0.5f);
         },
         kBoth},
        {"disabled collider",
         [](Scene& f) {
             Sphere(f, "A", {0, 0, 0}, 1);
             // The spheres overlap, so only the disabled collider keeps the pair from being
             // reported.
             Sphere(f, "B", {1, 0, 0}, 1)->GetComponent<Collider>()->SetEnabled(false);
         },
         kNone},
        {"inactive object",
         [](Scene& f) {
             Sphere(f, "A", {0, 0, 0}, 1);
             Sphere(f, "B", {1, 0, 0}, 1)->SetActive(false);
         },
         kNone},
        {"two colliders on one object",
         [](Scene& f) {
             // The sphere and the box fill the same space, but colliders of one object don't make
             // a pair.
             Sphere(f, "A", {0, 0, 0}, 1)->AddComponent<BoxCollider>();
         },
         kNone},
        {"parent and child",
         [](Scene& f) {
             GameObject* a = Sphere(f, "A", {0, 0, 0}, 1);
             Sphere(f, "B", {0.5f, 0, 0}, 1)->transform()->SetParent(a->transform());
         },
         kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;  // a clean scene per case
        g_log.clear();
        c.build(t.scene());
        // More than one frame, so that a contact reported again while it lasts would show up as
        // extra entries.
        t.Frames(3);
        EXPECT_EQ(g_log, c.expected);
    }
}

TEST_F(TriggerTest, EachOverlapStartIsReportedExactlyOnce) {
    Sphere("A", {0, 0, 0}, 1);
    Sphere("C", {5, 0, 0}, 1);  // a bystander between B and A on the sweep axis
    GameObject* b = Sphere("B", {10, 0, 0}, 1);
    t.Frames(2);
    EXPECT_EQ(g_log, kNone);

    // Jumps past C and A's left edge, so that the sweep's order changes.
    b->transform()->SetPosition({-1.5f, 0, 0});
    t.Frames(5);
    EXPECT_EQ(g_log, kBoth) << "staying in contact is not a new contact";

    g_log.clear();
    b->transform()->SetPosition({10, 0, 0});
    // This frame lets physics see the two apart. Without it, only an overlap before and an overlap
    // after would be seen, which is one lasting contact.
    t.Frames(1);
    b->transform()->SetPosition({1, 0, 0});
    t.Frames(2);
    EXPECT_EQ(g_log, kBoth) << "separated and back";

    g_log.clear();
    auto* col = b->GetComponent<Collider>();
    // Unlike a move away and back, switching the collider off and on counts as leaving even with
    // no frame between, so the contact is reported anew.
    col->SetEnabled(false);
    col->SetEnabled(true);  // within one frame
    t.Frames(2);
    EXPECT_EQ(g_log, kBoth) << "a collider that left and came back while overlapping";

    g_log.clear();
    b->SetActive(false);
    t.Frames(1);
    b->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(g_log, kBoth) << "its object deactivated and activated again";
}

TEST_F(TriggerTest, DestroyedObjectsLeaveTheContactsQuietly) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    GameObject* b = Sphere("B", {1, 0, 0}, 1);
    t.Frames(1);
    ASSERT_EQ(g_log, kBoth);
    PhysicsWorld& world = t.scene().Service<PhysicsWorld>();
    // A pair is one contact, although both sides are told about it.
    EXPECT_EQ(world.contactCount(), 1u);
    g_log.clear();
    Destroy(b);
    t.Frames(2);
    EXPECT_EQ(world.contactCount(), 0u);
    EXPECT_EQ(world.colliders().size(), 1u);
    EXPECT_EQ(g_log, kNone);
    // It has the name of the destroyed object and overlaps A as well, but it must not inherit the
    // old contact: both sides hear of it as new.
    Sphere("B", {0.5f, 0, 0}, 1);  // a newcomer at the same place
    t.Frames(1);
    EXPECT_EQ(g_log, kBoth);
    (void)a;
}

TEST_F(TriggerTest, OngoingContactsSurviveOthersJoiningAndLeaving) {
    // A row of spheres, each touching its neighbours: contacts 0-1, 1-2, 2-3, 3-4, 4-5.
    std::vector<GameObject*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(Sphere(std::string(1, static_cast<char>('a' + i)), {1.5f * i, 0, 0}, 1));
    t.Frames(2);
    // Neighbours are 1.5 apart, less than the radii's sum of 2, and spheres two places apart are
    // at 3. That makes five contacts, each logged by both sides.
    EXPECT_EQ(g_log.size(), 10u);
    PhysicsWorld& world = t.scene().Service<PhysicsWorld>();

    g_log.clear();
    Destroy(row[2]);  // leaves from the middle of the creation order
    t.Frames(3);
    EXPECT_EQ(g_log, kNone) << "the other contacts go on";
    // With c gone, a-b, d-e and e-f remain.
    EXPECT_EQ(world.contactCount(), 3u);
    row[3]->transform()->SetPosition({1.5f, 1.5f, 0});  // d leaves e and meets b
    t.Frames(2);
    // At (1.5, 1.5) d is 1.5 from b but about 2.12 from a, so b is the only one it meets.
    EXPECT_EQ(g_log, (Log{"b<-d", "d<-b"}));
    // Back to its old place, where it meets e again. Those entries are cleared, since the next
    // step is about b.
    row[3]->transform()->SetPosition({4.5f, 0, 0});
    t.Frames(2);
    g_log.clear();

    row[1]->GetComponent<Collider>()->SetEnabled(false);
    t.Frames(1);
    row[1]->GetComponent<Collider>()->SetEnabled(true);  // rejoins in the middle
    t.Frames(3);
    // With c gone, a is the only neighbour b has left, so no other contact may be reported again
    // when b rejoins.
    EXPECT_EQ(g_log, (Log{"a<-b", "b<-a"}));
    EXPECT_EQ(world.contactCount(), 3u);

    g_log.clear();
    Sphere("g", {7.5f, 1.5f, 0}, 1);  // joins at the end, touching f
    t.Frames(3);
    EXPECT_EQ(g_log, (Log{"f<-g", "g<-f"}));
    // The newcomer is 1.5 from f and about 2.12 from e, so it adds just one contact to the three.
    EXPECT_EQ(world.contactCount(), 4u);
}

TEST_F(TriggerTest, ContactsAreReportedInColliderCreationOrderToEveryComponent) {
    // Objects made A, B, C; their colliders made C, A, B; placed so the sweep meets them B, A, C.
    GameObject* a = t.scene().CreateObject("A");
    GameObject* b = t.scene().CreateObject("B");
    GameObject* c = t.scene().CreateObject("C");
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({-0.5f, 0, 0});
    c->transform()->SetPosition({0.5f, 0, 0});
    for (GameObject* g : {c, a, b})
        g->AddComponent<SphereCollider>()->radius = 1;
    for (GameObject* g : {a, b, c})
        g->AddComponent<Listener>();
    // A second listener on A, disabled: disabling stops per-frame calls, not contacts.
    a->AddComponent<Listener>()->SetEnabled(false);
    t.Frames(1);
    // All three spheres overlap. The pairs follow the creation of the colliders: C-A, C-B, A-B,
    // and in each pair the earlier collider's object hears first. A has two listeners, so each of
    // its calls is logged twice, the disabled one included.
    EXPECT_EQ(g_log, (Log{"C<-A", "A<-C", "A<-C", "C<-B", "B<-C", "A<-B", "A<-B", "B<-A"}));
}

// A handler that switches off the other side's collider: the other side then hears nothing.
struct Disabler : Component {
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerTest, AHandlerCanTurnTheOtherColliderOff) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    // Added after A's Listener. The expected log has A's entry but not B's, so the collider's
    // state has to be looked at again before the second side is called, not just once for the
    // pair.
    a->AddComponent<Disabler>();
    GameObject* b = Sphere("B", {1, 0, 0}, 1);
    t.Frames(2);
    EXPECT_EQ(g_log, (Log{"A<-B"}));
    EXPECT_FALSE(b->GetComponent<Collider>()->enabled());
    // The pair is no longer a contact once one of its colliders is off.
    EXPECT_EQ(t.scene().Service<PhysicsWorld>().contactCount(), 0u);
}

}  // namespace

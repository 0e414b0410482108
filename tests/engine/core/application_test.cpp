// Pause and quit notifications, links, resources and weak references to interfaces.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/data_writer.h"
#include "engine/resources/resources.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Not a Component itself, so the Ref test can hold an object through a plain interface that its
// component also implements.
struct IThing {
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};

struct Listener : Component, IThing {
    std::vector<std::string> log;
    int Value() const override { return 7; }
    void OnApplicationPause(bool p) override { log.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

TEST(Application, PauseResumeAndQuitReachComponentsOnce) {
    TestApp t;
    auto* l = t.scene().CreateObject("l")->AddComponent<Listener>();
    std::vector<std::string>* log = &l->log;
    t.backend->SendApp({AppEvent::Type::Pause, 0, 0});
    t.backend->SendApp({AppEvent::Type::Pause, 0, 0}, 1);  // already paused: no second call
    t.backend->SendApp({AppEvent::Type::Resume, 0, 0}, 2);
    // Enough frames for all three events to arrive before the log is read.
    t.Frames(3);
    EXPECT_EQ(*log, (std::vector<std::string>{"pause", "resume"}));
    // Lives outside the scene, so it can still be read after Shutdown, when a component and the
    // log inside it may be gone.
    std::vector<std::string> copy;
    struct Catch : Component {
        std::vector<std::string>* out;
        void OnApplicationQuit() override { out->push_back("quit"); }
    };
    // The pointer has no initial value and the quit handler writes through it, so it must be set
    // before Shutdown.
    t.scene().CreateObject("c")->AddComponent<Catch>()->out = &copy;
    t.app->Shutdown();
    EXPECT_EQ(copy, (std::vector<std::string>{"quit"}));
}

TEST(Application, GoingToTheBackgroundAndQuittingWaitForTheSavesToReachTheDisk) {
    // Each event saves a few large files; the writer thread cannot have finished them unless
    // the loop waited for it.
    struct Saver : Component {
        std::string dir;
        // Eight files of 1 MiB, each filled with one letter, so that the saves made on pausing and
        // on quitting can be told apart.
        void SaveAll(char letter) {
            for (int i = 0; i < 8; ++i)
                SaveDataFile(dir + "/f" + std::to_string(i),
                             std::vector<uint8_t>(1 << 20, static_cast<uint8_t>(letter)));
        }
        void OnApplicationPause(bool p) override {
            if (p) SaveAll('P');
        }
        void OnApplicationQuit() override { SaveAll('Q'); }
    };
    // Read past the file layer, which would itself wait for the writer.
    auto allAre = [](const std::string& dir, char letter) {
        // A missing file reads as empty and a half-written one is too short, so both fail the size
        // check. The last byte then tells which event's save is on the disk.
        for (int i = 0; i < 8; ++i) {
            std::ifstream in(dir + "/f" + std::to_string(i), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (bytes.size() != (1u << 20) || bytes.back() != letter) return false;
        }
        return true;
    };
    TestApp t;
    const std::string dir = t.data.path();
    t.scene().CreateObject("saver")->AddComponent<Saver>()->dir = dir;
    t.backend->SendApp({AppEvent::Type::Pause, 0, 0});
    // One frame delivers the pause, and the files must be complete by the time it returns.
    t.Frames(1);
    EXPECT_TRUE(allAre(dir, 'P'));
    t.app->Shutdown();
    // Quitting writes to the same paths, so finding Q proves that these saves arrived and not just
    // the earlier ones.
    EXPECT_TRUE(allAre(dir, 'Q'));
}

TEST(Application, OnlyWebAndStoreLinksOpen) {
    Application::SetHeadless(true);
    // The list belongs to the process and may already hold links from other tests, so only its
    // growth is checked: two accepted links, with the refused ones left out.
    size_t before = Application::openedUrls().size();
    EXPECT_TRUE(Application::OpenURL("https://example.org/railwright"));
    EXPECT_TRUE(Application::OpenURL("market://details?id=railwright"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("$(touch /tmp/x)"));
    EXPECT_EQ(Application::openedUrls().size(), before + 2);
}

TEST(Resources, PathsStayInsideTheAssetFolderAndUnknownPrefabsAreEmpty) {
    // Tries both ways out of the folder: climbing with a relative path and naming an absolute one.
    EXPECT_FALSE(Resources::FindFile("../CMakeLists", {".txt"}));
    EXPECT_FALSE(Resources::FindFile("/etc/passwd", {""}));
    EXPECT_FALSE(Resources::LoadPrefab("NoSuchPrefab"));
    // Registering needs no scene, but the builder is handed one, so Instantiate has to wait until
    // the TestApp is up.
    Resources::RegisterPrefab("TestCube", [](Scene& s) { return s.CreateObject("cube"); });
    TestApp t;
    GameObject* g = Instantiate(Resources::LoadPrefab("TestCube"), {1, 2, 3}, Euler(0, 90, 0));
    ASSERT_NE(g, nullptr);
    // The builder sets no position, so this one comes from Instantiate.
    EXPECT_EQ(g->transform()->position(), Vector3(1, 2, 3));
}

TEST(Ref, InterfaceReferencesExpireWithTheirObject) {
    TestApp t;
    auto* l = t.scene().CreateObject("l")->AddComponent<Listener>();
    // The cast yields the address of the IThing part of the Listener, so the Ref has to find the
    // object's lifetime from an interface pointer.
    Ref<IThing> thing(static_cast<IThing*>(l));
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->Value(), 7);
    Destroy(l->gameObject());
    // Runs a frame so that the destruction has taken effect before the reference is tested.
    t.Frames(1);
    EXPECT_FALSE(thing);
    // A new object may take the freed slot; the old reference must not see it.
    auto* again = t.scene().CreateObject("m")->AddComponent<Listener>();
    EXPECT_FALSE(thing);
    // A new reference to the new object is valid, so the old one is empty because its own object
    // is gone, not because the interface cannot be tracked.
    EXPECT_TRUE(Ref<IThing>(static_cast<IThing*>(again)));
}

}  // namespace

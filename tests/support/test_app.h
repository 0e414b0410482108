#pragma once
// A headless application for tests: a fixed 60 Hz clock, a chosen screen, injected input, and a
// fresh scene and data folder for each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "rw-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

class TestApp {
  public:
    explicit TestApp(std::function<void(engine::Scene&)> build = {}, int width = 1280,
                     int height = 720, uint64_t seed = 1) {
        Reset(seed);
        engine::Application::InitDataPath(data.path());
        if (onNewDataFolder) onNewDataFolder();
        auto b = std::make_unique<engine::HeadlessBackend>();
        backend = b.get();
        app = std::make_unique<engine::App>(std::move(b));
        app->Init(width, height);
        engine::SceneManager::Register(
            "Test", build ? build : [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Test");
        app->Frame();
    }
    ~TestApp() {
        app->Shutdown();
        app.reset();
        Reset(1);
    }

    // Runs once the test's data folder is in place, before its scene is built (a fixture's
    // standing preferences).
    static inline std::function<void()> onNewDataFolder;

    static void Reset(uint64_t seed) {
        engine::SceneManager::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::InitState(seed);
        engine::Application::ClearQuit();
        engine::PlayerPrefs::Reload();
        engine::ui::CanvasScaler::userScale = 1;
    }

    engine::Scene& scene() { return *engine::Scene::Active(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame();
    }
    // A press on the shown UI object `name`, as the player's finger makes it, and a few frames
    // for the click to land.
    void Press(const char* name) {
        engine::GameObject* b = scene().Find(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->activeInHierarchy()) << name;
        backend->Tap(b->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        Frames(3);
    }
    void Seconds(double s) { app->RunSeconds(s); }

    // After app->Shutdown(): the application made again on the same data folder, as a new
    // process would find it (the engine's statics reset). The caller installs what it needs
    // (input hook, scenes) and loads its scene.
    void Relaunch(uint64_t seed, int width = 1280, int height = 720) {
        app.reset();
        Reset(seed);
        auto b = std::make_unique<engine::HeadlessBackend>();
        backend = b.get();
        app = std::make_unique<engine::App>(std::move(b));
        app->Init(width, height);
    }

    // Runs frames until pred() holds; fails the test with the game time and state() when
    // maxSeconds of game time pass first.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds,
                  const std::function<std::string()>& state = {}) {
        double end = engine::Time::time + maxSeconds;
        int64_t guard = 0;
        while (!pred()) {
            if (engine::Time::time >= end || ++guard > 10'000'000) {
                std::ostringstream msg;
                msg << "gave up at game time " << engine::Time::time << " s";
                if (state) msg << ": " << state();
                ADD_FAILURE() << msg.str();
                return false;
            }
            app->Frame();
        }
        return true;
    }

    TempDir data;
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::App> app;
};

}  // namespace testing_support

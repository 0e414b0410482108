#include "engine/app/app.h"

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween_manager.h"

namespace engine {

App::App(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    Application::SetHeadless(backend_->headless());
}

App::~App() {
    Shutdown();
}

std::vector<App::Hook>& App::inputHooks() {
    static std::vector<Hook> h;
    return h;
}
std::vector<App::Hook>& App::renderHooks() {
    static std::vector<Hook> h;
    return h;
}

std::string App::Init(int width, int height) {
    Screen::width = width;
    Screen::height = height;
    return backend_->Init(width, height);
}

bool App::StartRecording(const std::string& path) {
    return recorder_.Open(path, Random::seed(), Screen::width, Screen::height);
}

void App::HandleAppEvent(const AppEvent& e) {
    switch (e.type) {
        case AppEvent::Type::Quit:
            quit_ = true;
            break;
        case AppEvent::Type::Resize:
            if (e.width > 0 && e.height > 0) {
                Screen::width = e.width;
                Screen::height = e.height;
            }
            break;
        case AppEvent::Type::Pause:
        case AppEvent::Type::Resume: {
            bool p = e.type == AppEvent::Type::Pause;
            if (p == paused_) break;
            paused_ = p;
            if (Scene* s = Scene::Active()) s->BroadcastApplicationPause(p);
            // Going to the background is the last chance a phone gives to keep data.
            if (p) PlayerPrefs::SaveIfChanged();
            break;
        }
    }
}

bool App::Frame() {
    if (quit_ || Application::quitRequested()) return false;
    float dt = backend_->NextFrameDelta();
    inputScratch_.clear();
    appScratch_.clear();
    backend_->Poll(inputScratch_, appScratch_);
    recorder_.Frame(dt, inputScratch_, appScratch_);
    Time::Advance(dt);
    for (const auto& e : appScratch_)
        HandleAppEvent(e);
    for (const auto& e : inputScratch_)
        Input::Queue(e);
    Input::BeginFrame();

    SceneManager::ApplyPendingLoad();
    Scene* scene = Scene::Active();
    if (scene) {
        for (auto& h : inputHooks())
            h(*scene);
        scene->RunStarts();
        scene->RunUpdate();
        scene->RunScheduler();
        if (auto* tweens = scene->FindService<TweenManager>()) tweens->Update();
        scene->RunLateUpdate();
        if (auto* physics = scene->FindService<PhysicsWorld>()) physics->DispatchTriggers();
        scene->ProcessDestroys();
        if (drawing_)
            for (auto& h : renderHooks())
                h(*scene);
    }
    backend_->Present();
    return !(quit_ || Application::quitRequested());
}

int64_t App::Run(int64_t maxFrames) {
    int64_t n = 0;
    while (maxFrames < 0 || n < maxFrames) {
        ++n;
        if (!Frame()) break;
        if (auto* replay = dynamic_cast<ReplayBackend*>(backend_.get());
            replay && replay->finished())
            break;
    }
    return n;
}

void App::RunSeconds(double seconds) {
    double end = Time::unscaledTime + seconds;
    while (Time::unscaledTime + 1e-9 < end)
        if (!Frame()) break;
}

void App::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (Scene* s = Scene::Active()) s->BroadcastApplicationQuit();
    PlayerPrefs::SaveIfChanged();
    recorder_.Close();
    SceneManager::Unload();
}

}  // namespace engine

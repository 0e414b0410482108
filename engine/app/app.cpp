#include "engine/app/app.h"

#include <chrono>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/change_count.h"
#include "engine/core/data_writer.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/png_codec.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_draw_list.h"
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

bool& App::redrawRequested() {
    static bool r = false;
    return r;
}

uint64_t App::Signature() {
    // The UI first: bringing its layout up to date may move transforms, which count below.
    const uint64_t ui = UiDrawSignature();
    return ui ^ (ChangeCount::value * 0x9E3779B97F4A7C15ull);
}

std::string App::Init(int width, int height) {
    Screen::width = width;
    Screen::height = height;
    return backend_->Init(width, height);
}

bool App::SetWindowIcon(const std::string& pngFile) {
    if (!FileExists(pngFile)) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!DecodePngFile(pngFile, w, h, rgba, error)) {
        std::fprintf(stderr, "railwright: window icon %s: %s\n", pngFile.c_str(), error.c_str());
        return false;
    }
    backend_->SetIcon(w, h, rgba);
    return true;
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
        case AppEvent::Type::Expose:
            break;
        case AppEvent::Type::Pause:
        case AppEvent::Type::Resume: {
            bool p = e.type == AppEvent::Type::Pause;
            if (p == paused_) break;
            paused_ = p;
            if (Scene* s = Scene::Active()) s->BroadcastApplicationPause(p);
            // Going to the background is the last chance a phone gives to keep data.
            if (p) {
                PlayerPrefs::SaveIfChanged();
                FlushDataFiles();
            }
            break;
        }
    }
}

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

bool App::Frame() {
    if (quit_ || Application::quitRequested()) return false;
    const auto t0 = Clock::now();
    const float dt = backend_->NextFrameDelta();
    const double idle = backend_->TakeIdleSeconds();
    inputScratch_.clear();
    appScratch_.clear();
    backend_->Poll(inputScratch_, appScratch_);
    recorder_.Frame(dt, idle, inputScratch_, appScratch_);
    Time::Skip(idle);
    Time::Advance(dt);
    for (const auto& e : appScratch_)
        HandleAppEvent(e);
    for (const auto& e : inputScratch_)
        Input::Queue(e);
    Input::BeginFrame();
    // The window's own key: the game never sees it.
    if (Input::GetKeyDown(KeyCode::F11)) {
        Input::ConsumeKey(KeyCode::F11);
        backend_->ToggleFullscreen();
    }

    const bool loaded = SceneManager::ApplyPendingLoad();
    Scene* scene = Scene::Active();
    bool changing = !anyFrame_ || loaded || !inputScratch_.empty() || !appScratch_.empty() ||
                    Time::timeScale > 0 || redrawRequested();
    bool due = false;  // something will run next frame even if nothing shows yet
    if (scene) {
        for (auto& h : inputHooks())
            h(*scene);
        scene->RunStarts();
        scene->RunUpdate();
        scene->RunScheduler();
        auto* tweens = scene->FindService<TweenManager>();
        // Asked before the step, so that the step that ends a tween is drawn too.
        changing =
            changing || scene->scheduler().ranLastRun() > 0 || (tweens && tweens->advancing());
        if (tweens) tweens->Update();
        scene->RunLateUpdate();
        if (auto* physics = scene->FindService<PhysicsWorld>()) physics->DispatchTriggers();
        scene->ProcessDestroys();
        due = Input::pending() || SceneManager::HasPendingLoad() ||
              scene->scheduler().IdleFor(kMaxIdleSeconds) <= 0;
    }
    anyFrame_ = true;
    redrawRequested() = false;
    // While the game clock runs every frame draws, so the scene's fingerprint is not needed.
    const uint64_t signature = Time::timeScale > 0 ? 0 : Signature();
    const bool changed = changing || signature != drawnSignature_;
    decision_ = {};
    decision_.drew = changed && drawing_ && !paused_ && scene;
    drawnSignature_ = Time::timeScale > 0 ? 0 : signature;

    FrameSample sample;
    const auto t1 = Clock::now();
    sample.simulationMs = Ms(t1 - t0);
    sample.objects = scene ? static_cast<int>(scene->objects().size()) : 0;
    if (decision_.drew) {
        for (auto& h : renderHooks())
            h(*scene);
        backend_->Present();
        sample.drawMs = Ms(Clock::now() - t1);
        sample.drawn = true;
        const RenderStats& rs = MainSceneRenderer().stats();
        sample.drawCalls = rs.drawCalls;
        sample.shadowDrawCalls = rs.shadowDrawCalls;
        sample.triangles = rs.triangles;
        if (stats_.drawnFrames() == 0) stats_.SetFirstFrameMs(MsSinceStart());
    }
    Record(sample);
    // A frame that changed something is followed by another at once: it shows whether the
    // scene has settled. Only a frame that found everything still lets the loop sleep.
    // A run that does not draw keeps the pace but never sleeps on a still scene: its frames
    // count, not its picture.
    if (!changed && !due && scene && drawing_)
        decision_.idleSeconds = scene->scheduler().IdleFor(kMaxIdleSeconds);
    backend_->EndFrame(decision_.idleSeconds);
    return !(quit_ || Application::quitRequested());
}

void App::Record(const FrameSample& s) {
    sample_ = s;
    stats_.Add(s);
    if (reportEvery_ <= 0 || backend_->headless()) return;
    recent_.Add(s);
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (nextReport_ == 0) nextReport_ = now + reportEvery_;
    if (now < nextReport_) return;
    std::fputs(recent_.Report("stats.recent").c_str(), stdout);
    std::fflush(stdout);
    recent_.Clear();
    nextReport_ = now + reportEvery_;
}

int64_t App::Run(int64_t maxFrames) {
    int64_t n = 0;
    while (maxFrames < 0 || n < maxFrames) {
        ++n;
        if (!Frame() || ReplayFinished()) break;
    }
    return n;
}

bool App::ReplayFinished() const {
    auto* replay = dynamic_cast<const ReplayBackend*>(backend_.get());
    return replay && replay->finished();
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
    // The data is on disk before the process may be killed.
    FlushDataFiles();
}

}  // namespace engine

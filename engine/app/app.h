#pragma once
// The frame loop.
//
// One frame, in this order: platform events -> input -> pending scene load -> pending Starts ->
// Update -> due delayed calls and routines -> tweens -> LateUpdate -> trigger contacts ->
// destroys -> render -> present. Modules that need a say in a phase (the UI's event system, the
// renderer) add a hook; hooks of a phase run in the order they were added.
//
// A frame draws only when its picture may differ from the last one drawn: while the game clock
// runs (time scale above 0), on a frame with input or window events, a scene load, a tween on a
// moving clock, a delayed call or routine step, a RequestRedraw, or when what the scene would
// draw changed (transforms, meshes, textures, drawn components switched, the UI's geometry).
// Nothing is drawn while the window is hidden. A frame that found nothing changed and nothing
// due lets the backend wait for events (at most kMaxIdleSeconds, or until the next real-time
// wait of a routine ends); the waited time moves the real clock on without being any frame's
// step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/app/frame_stats.h"
#include "engine/app/recording.h"
#include "engine/core/scene.h"

namespace engine {

class App {
  public:
    using Hook = std::function<void(Scene&)>;

    // The longest the loop sleeps on a still scene before it looks again.
    static constexpr double kMaxIdleSeconds = 0.5;

    explicit App(std::unique_ptr<Backend> backend);
    ~App();

    // Opens the window; empty on success, else one line saying why not.
    std::string Init(int width, int height);
    // Gives the window the picture of that PNG file as its icon; true when it did. No file: the
    // window keeps no icon of its own, and nothing is said; a damaged one is reported on stderr.
    bool SetWindowIcon(const std::string& pngFile);
    // Records every frame to path from now on; false when the file cannot be written.
    bool StartRecording(const std::string& path);

    // Runs one frame. False once the application should stop.
    bool Frame();
    // Runs until quit, or for at most maxFrames frames (negative: no limit). Returns the frames
    // run.
    int64_t Run(int64_t maxFrames = -1);
    // True once a replay has played its last recorded frame (Run stops there).
    bool ReplayFinished() const;
    // Runs frames until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);
    // Ends the run: OnApplicationQuit to every component, preferences saved, the scene unloaded.
    void Shutdown();

    Backend& backend() { return *backend_; }
    // Input phase: after the input of the frame is known (UI presses, world pointer events).
    static void AddInputHook(Hook h) { inputHooks().push_back(std::move(h)); }
    // Adds an input hook once: again only after ClearHooks has dropped it. `installed` is the
    // installer's own (static) slot, which the hook keeps alive while it is in place.
    static void AddInputHookOnce(std::weak_ptr<int>& installed, Hook h) {
        if (!installed.expired()) return;
        auto token = std::make_shared<int>(0);
        installed = token;
        AddInputHook([token, h = std::move(h)](Scene& s) { h(s); });
    }
    // Render phase: draws the active scene.
    static void AddRenderHook(Hook h) { renderHooks().push_back(std::move(h)); }
    static void ClearHooks() {
        inputHooks().clear();
        renderHooks().clear();
    }
    // The next frame draws, whatever else the loop sees (for changes it cannot see, such as a
    // material's colour edited while the game is paused).
    static void RequestRedraw() { redrawRequested() = true; }

    bool paused() const { return paused_; }
    // Frames run their render hooks only while drawing is on (it is by default). Off, a run that
    // only wants its last picture skips the cost of drawing every frame on the way there; its
    // frames keep the backend's pace but never wait on a still scene.
    void SetDrawing(bool on) { drawing_ = on; }

    // What the last frame did: whether it drew, and how long the loop let the backend wait
    // after it (0: the next frame follows at once, at the backend's pace).
    struct Decision {
        bool drew = false;
        double idleSeconds = 0;
    };
    const Decision& lastDecision() const { return decision_; }
    const FrameSample& lastSample() const { return sample_; }
    // Every frame since the start (or the last Clear).
    FrameStats& stats() { return stats_; }
    // Prints the figures of the last `seconds` of real time to stdout that often, prefixed
    // "stats.recent" (0: never).
    void ReportStatsEvery(double seconds) { reportEvery_ = seconds; }

  private:
    static std::vector<Hook>& inputHooks();
    static std::vector<Hook>& renderHooks();
    static bool& redrawRequested();
    void HandleAppEvent(const AppEvent& e);
    // A fingerprint of everything the scene would draw now.
    static uint64_t Signature();
    void Record(const FrameSample& s);

    std::unique_ptr<Backend> backend_;
    Recorder recorder_;
    std::vector<InputEvent> inputScratch_;
    std::vector<AppEvent> appScratch_;
    bool quit_ = false;
    bool paused_ = false;
    bool shutDown_ = false;
    bool drawing_ = true;
    bool anyFrame_ = false;
    uint64_t drawnSignature_ = 0;
    Decision decision_;
    FrameSample sample_;
    FrameStats stats_, recent_;
    double reportEvery_ = 0, nextReport_ = 0;
};

}  // namespace engine

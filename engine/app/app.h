#pragma once
// The frame loop.
//
// One frame, in this order: platform events -> input -> pending scene load -> pending Starts ->
// Update -> due delayed calls and routines -> tweens -> LateUpdate -> trigger contacts ->
// destroys -> render -> present. Modules that need a say in a phase (the UI's event system, the
// renderer) add a hook; hooks of a phase run in the order they were added.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/app/recording.h"
#include "engine/core/scene.h"

namespace engine {

class App {
  public:
    using Hook = std::function<void(Scene&)>;

    explicit App(std::unique_ptr<Backend> backend);
    ~App();

    // Opens the window; empty on success, else one line saying why not.
    std::string Init(int width, int height);
    // Records every frame to path from now on; false when the file cannot be written.
    bool StartRecording(const std::string& path);

    // Runs one frame. False once the application should stop.
    bool Frame();
    // Runs until quit, or for at most maxFrames frames (negative: no limit). Returns the frames
    // run.
    int64_t Run(int64_t maxFrames = -1);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);
    // Ends the run: OnApplicationQuit to every component, preferences saved, the scene unloaded.
    void Shutdown();

    Backend& backend() { return *backend_; }
    // Input phase: after the input of the frame is known (UI presses, world pointer events).
    static void AddInputHook(Hook h) { inputHooks().push_back(std::move(h)); }
    // Render phase: draws the active scene.
    static void AddRenderHook(Hook h) { renderHooks().push_back(std::move(h)); }
    static void ClearHooks() {
        inputHooks().clear();
        renderHooks().clear();
    }

    bool paused() const { return paused_; }
    // Frames run their render hooks only while drawing is on (it is by default). Off, a run that
    // only wants its last picture skips the cost of drawing every frame on the way there.
    void SetDrawing(bool on) { drawing_ = on; }

  private:
    static std::vector<Hook>& inputHooks();
    static std::vector<Hook>& renderHooks();
    void HandleAppEvent(const AppEvent& e);

    std::unique_ptr<Backend> backend_;
    Recorder recorder_;
    std::vector<InputEvent> inputScratch_;
    std::vector<AppEvent> appScratch_;
    bool quit_ = false;
    bool paused_ = false;
    bool shutDown_ = false;
    bool drawing_ = true;
};

}  // namespace engine

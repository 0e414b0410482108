#pragma once
// A backend without a window: a fixed clock, a chosen screen size and input that tests inject.
//
// Injected input is scheduled per frame: Press/Release/Move/Key go into the next frame, Drag
// spreads a pointer path over several frames. Nothing here depends on wall-clock time.

#include <deque>
#include <vector>

#include "engine/app/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(float step = 1.0f / 60.0f) : step_(step) {}

    std::string Init(int, int) override { return {}; }
    void Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    float NextFrameDelta() override { return step_; }
    void Present() override {}
    bool headless() const override { return true; }

    void SetStep(float s) { step_ = s; }
    float step() const { return step_; }

    // Input for the next frame (or the frame `afterFrames` frames later).
    void Move(Vector2 p, int afterFrames = 0);
    void Press(Vector2 p, int afterFrames = 0);
    void Release(Vector2 p, int afterFrames = 0);
    // Press and release at p, one frame apart.
    void Tap(Vector2 p);
    // Press at path[0], one move per frame along the path, release at the end.
    void Drag(const std::vector<Vector2>& path);
    void Key(KeyCode k);
    void TouchDown(int finger, Vector2 p, int afterFrames = 0);
    void TouchMove(int finger, Vector2 p, int afterFrames = 0);
    void TouchUp(int finger, Vector2 p, int afterFrames = 0);
    void SendApp(AppEvent e, int afterFrames = 0);
    bool idle() const { return frames_.empty(); }

  private:
    struct Frame {
        std::vector<InputEvent> input;
        std::vector<AppEvent> app;
    };
    Frame& At(int afterFrames);
    void Push(InputEvent::Type t, Vector2 p, int code, int afterFrames);
    float step_;
    std::deque<Frame> frames_;
};

}  // namespace engine

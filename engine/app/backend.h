#pragma once
// What the frame loop needs from a platform: events, a frame's duration, and presenting.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct AppEvent {
    // Expose: the window's picture was damaged and must be drawn again.
    enum class Type : uint8_t { Quit, Resize, Pause, Resume, Expose };
    Type type = Type::Quit;
    int width = 0, height = 0;  // Resize only
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Opens the window (or nothing); empty string on success, else one line saying why not.
    virtual std::string Init(int width, int height) = 0;
    // Appends the events that arrived since the last call.
    virtual void Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) = 0;
    // Real seconds this frame lasts (measured, or the fixed step when headless).
    virtual float NextFrameDelta() = 0;
    // Shows the frame that was drawn (only called on frames that drew).
    virtual void Present() = 0;
    // The end of every frame. idleSeconds > 0: nothing in the scene is changing, so the backend
    // may block until an event arrives or that much real time has passed, and hands the time it
    // waited to TakeIdleSeconds. 0: the next frame follows at the backend's pace.
    virtual void EndFrame(double /*idleSeconds*/) {}
    // Real seconds spent waiting in EndFrame since the last call; not part of any frame's step.
    virtual double TakeIdleSeconds() { return 0; }
    virtual bool headless() const = 0;
    virtual void SetTitle(const std::string& /*title*/) {}
    // Switches between the window and the whole screen (F11); a backend without a window has
    // neither and stays as it is.
    virtual void ToggleFullscreen() {}
    virtual bool fullscreen() const { return false; }
    // The window's icon: RGBA8 pixels, row 0 at the bottom (the engine's picture convention).
    virtual void SetIcon(int /*width*/, int /*height*/, const std::vector<uint8_t>& /*rgba*/) {}
};

}  // namespace engine

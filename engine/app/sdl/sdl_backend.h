#pragma once
// The desktop (and later Android) platform: an SDL2 window with an OpenGL 3.3 core context
// (OpenGL ES 3.0 on phones), vsync, and SDL's events turned into the engine's.
//
// Mouse buttons are the pointer; touches are touches; Escape (Android's back key arrives as
// SDL's AC_BACK and is mapped to Escape too); the keypad's digits are the number keys and its Enter
// is Return. F11 (through the frame loop) switches to the desktop's full screen and back. The
// windowed size and position and the full-screen state are remembered as they change
// (window_geometry.h). Minimising or hiding the window, or sending the app to the background, is a
// pause; restoring or showing it, a resume.
//
// Frames are paced to at most 60 a second by sleeping, so that a display without vsync (a
// virtual one, or a driver that ignores the swap interval) does not spin; where the swap waits
// for the display the sleep is nothing. On a still scene the loop waits on SDL's event queue.

#include <cstdint>
#include <string>

#include "engine/app/backend.h"

struct SDL_Window;

namespace engine {

class SdlBackend : public Backend {
  public:
    SdlBackend() = default;
    ~SdlBackend() override;

    std::string Init(int width, int height) override;
    void Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    float NextFrameDelta() override;
    void Present() override;
    void EndFrame(double idleSeconds) override;
    double TakeIdleSeconds() override;
    // Off: frames follow each other as fast as they are made (runs that are not watched).
    void SetPacing(bool on) { pacing_ = on; }
    bool headless() const override { return false; }
    void SetTitle(const std::string& title) override;
    void ToggleFullscreen() override;
    bool fullscreen() const override;
    // On: Init opens the window where the player left it (window_geometry.h), with Init's size
    // as the default; off (the default): at Init's size, centred, windowed.
    void SetRestorePlacement(bool on) { restorePlacement_ = on; }
    void SetIcon(int width, int height, const std::vector<uint8_t>& rgba) override;

    SDL_Window* window() const { return window_; }
    // The renderer clears frames itself; until one is installed, Present clears to the sky.
    void SetClearOnPresent(bool on) { presentClears_ = on; }
    // Window size in pixels of the drawable (may differ from the window on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint64_t lastCounter_ = 0;
    bool presentClears_ = true;
    // Whether the screen saver is held off; SDL holds it off for a new window.
    bool screenKeptOn_ = true;
    void ApplyScreenSaver();
    bool pacing_ = true;
    bool restorePlacement_ = false;
    // Keeps the windowed size and position (not the full screen's, nor a maximised one's).
    void RememberPlacement();
    uint64_t paceTarget_ = 0;  // performance counter at which the next frame may begin
    double idle_ = 0;
};

// True when a window can be opened here (a display is set).
bool DisplayAvailable();

}  // namespace engine

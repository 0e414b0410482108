#pragma once
// Record and replay of a run: each frame's time step, input events and application events.
//
// With the same seed and the same first scene, feeding a recording back reaches the same game
// state, because every random choice goes through engine::Random and game time only advances by
// the recorded steps. The file is text, one line per frame or event:
//   railwright-recording 1
//   seed 42
//   screen 1280 720
//   f 0.016667 [0.5]      a frame and its real duration [after the loop waited idle so long]
//   i <type> <x> <y> <code> [<text hex>]    an input event of that frame
//   a <type> <w> <h>      an application event of that frame

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/backend.h"

namespace engine {

struct RecordedFrame {
    float dt = 0;
    double idle = 0;
    std::vector<InputEvent> input;
    std::vector<AppEvent> app;
};

struct Recording {
    uint64_t seed = 0;
    int width = 1280, height = 720;
    std::vector<RecordedFrame> frames;
    // Parses a file; nullopt with error set (one line, with the line number) when it is not a
    // recording. Only a regular file is opened.
    static std::optional<Recording> Load(const std::string& path, std::string& error);
    // Parses a recording's text; name is what the error line calls it.
    static std::optional<Recording> Parse(const std::string& text, const std::string& name,
                                          std::string& error);
};

class Recorder {
  public:
    // Opens the file; false when it cannot be written.
    bool Open(const std::string& path, uint64_t seed, int width, int height);
    void Frame(float dt, double idle, const std::vector<InputEvent>& input,
               const std::vector<AppEvent>& app);
    void Close();
    bool isOpen() const { return out_.is_open(); }

  private:
    std::ofstream out_;
};

// Plays a recording back in place of the platform's own input and clock. Presenting still goes
// to the wrapped backend, so a replay can be watched in a window.
class ReplayBackend : public Backend {
  public:
    ReplayBackend(Recording rec, std::unique_ptr<Backend> display)
        : rec_(std::move(rec)), display_(std::move(display)) {}
    std::string Init(int w, int h) override { return display_->Init(w, h); }
    void Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    float NextFrameDelta() override;
    void Present() override { display_->Present(); }
    void SetIcon(int w, int h, const std::vector<uint8_t>& rgba) override {
        display_->SetIcon(w, h, rgba);
    }
    // The recorded waits stand for the real ones: the replay only keeps the display's pace.
    void EndFrame(double /*idleSeconds*/) override { display_->EndFrame(0); }
    double TakeIdleSeconds() override;
    bool headless() const override { return display_->headless(); }
    void ToggleFullscreen() override { display_->ToggleFullscreen(); }
    bool fullscreen() const override { return display_->fullscreen(); }
    bool finished() const { return next_ >= rec_.frames.size(); }
    size_t frameCount() const { return rec_.frames.size(); }
    Backend* display() { return display_.get(); }

  private:
    Recording rec_;
    std::unique_ptr<Backend> display_;
    size_t next_ = 0;  // frame whose delta is handed out next
    size_t polled_ = 0;
    double idle_ = 0;
};

}  // namespace engine

#pragma once
// Figures of the frames the loop ran: how long the simulation (events to destroys) and the
// drawing (render and present) took, and what a drawn frame held. `railwright --stats` prints
// them; benchmarks and tests read the same counters.
//
// Times are averaged over every frame run, the drawing and what was drawn over the frames that
// drew; "worst" is the largest single frame.

#include <cstdint>
#include <string>

namespace engine {

struct FrameSample {
    double simulationMs = 0;
    double drawMs = 0;  // 0 when the frame drew nothing
    bool drawn = false;
    int drawCalls = 0, shadowDrawCalls = 0, triangles = 0;
    int objects = 0;
};

class FrameStats {
  public:
    struct Figure {
        double sum = 0, worst = 0;
        void Add(double v) {
            sum += v;
            if (v > worst) worst = v;
        }
    };

    void Add(const FrameSample& s);
    void Clear() { *this = {}; }

    int64_t frames() const { return frames_; }
    int64_t drawnFrames() const { return drawn_; }
    double Average(const Figure& f, bool perDrawnFrame) const;

    const Figure& frameMs() const { return frame_; }
    const Figure& simulationMs() const { return sim_; }
    const Figure& drawMs() const { return draw_; }
    const Figure& drawCalls() const { return drawCalls_; }
    const Figure& shadowDrawCalls() const { return shadowDrawCalls_; }
    const Figure& triangles() const { return triangles_; }
    const Figure& objects() const { return objects_; }
    // Milliseconds from the program's start to the end of its first drawn frame (0: none yet).
    double firstFrameMs() const { return firstFrameMs_; }
    void SetFirstFrameMs(double ms) { firstFrameMs_ = ms; }

    // One line per figure, each "<prefix> <name> avg <value> worst <value>" (frames, the first
    // frame and peak memory: "<prefix> frames <run> drawn <drawn>", "<prefix> first_frame_ms
    // <value>", "<prefix> peak_memory_mib <value>").
    std::string Report(const std::string& prefix) const;

  private:
    int64_t frames_ = 0, drawn_ = 0;
    Figure frame_, sim_, draw_, drawCalls_, shadowDrawCalls_, triangles_, objects_;
    double firstFrameMs_ = 0;
};

// Milliseconds since the program started (its static data was set up).
double MsSinceStart();

// The most memory this process has held at once (resident set), in bytes; 0 where unknown.
uint64_t PeakMemoryBytes();

}  // namespace engine

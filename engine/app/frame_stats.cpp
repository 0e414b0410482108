/*
 * Sums per-frame timings and counts and prints them as averages and worst cases. Add feeds two
 * groups of figures, those kept for every frame and those kept for frames that drew, and Average
 * has to divide by the count of the same group. Report reads these sums, the separately set
 * first-frame time and the process's peak memory.
 */
#include "engine/app/frame_stats.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
// A steady clock never steps back, so a change of the system time cannot distort the durations.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
}  // namespace

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     g_programStart)
        .count();
}

void FrameStats::Add(const FrameSample& s) {
    ++frames_;
    frame_.Add(s.simulationMs + s.drawMs);
    sim_.Add(s.simulationMs);
    objects_.Add(s.objects);
    // Leaving before drawn_ moves keeps undrawn frames out of the divisor: 10 frames of which 4
    // drew for 5 ms each average 5, not 2.
    if (!s.drawn) return;
    ++drawn_;
    draw_.Add(s.drawMs);
    drawCalls_.Add(s.drawCalls);
    shadowDrawCalls_.Add(s.shadowDrawCalls);
    triangles_.Add(s.triangles);
}

// perDrawnFrame must match where Add feeds the figure, before or after its early return. With no
// frames counted the average is 0.
double FrameStats::Average(const Figure& f, bool perDrawnFrame) const {
    const int64_t n = perDrawnFrame ? drawn_ : frames_;
    return n > 0 ? f.sum / static_cast<double>(n) : 0;
}

std::string FrameStats::Report(const std::string& prefix) const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%s frames %lld drawn %lld\n", prefix.c_str(),
                  static_cast<long long>(frames_), static_cast<long long>(drawn_));
    out += line;
    auto figure = [&](const char* name, const Figure& f, bool perDrawn, int decimals) {
        std::snprintf(line, sizeof line, "%s %s avg %.*f worst %.*f\n", prefix.c_str(), name,
                      decimals, Average(f, perDrawn), decimals, f.worst);
        out += line;
    };
    figure("frame_ms", frame_, false, 3);
    figure("simulation_ms", sim_, false, 3);
    figure("draw_ms", draw_, true, 3);
    figure("draw_calls", drawCalls_, true, 1);
    figure("shadow_draw_calls", shadowDrawCalls_, true, 1);
    figure("triangles", triangles_, true, 0);
    figure("objects", objects_, false, 0);
    std::snprintf(line, sizeof line, "%s first_frame_ms %.1f\n", prefix.c_str(), firstFrameMs_);
    out += line;
    std::snprintf(line, sizeof line, "%s peak_memory_mib %.1f\n", prefix.c_str(),
                  static_cast<double>(PeakMemoryBytes()) / (1024.0 * 1024.0));
    out += line;
    return out;
}

uint64_t PeakMemoryBytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    // Linux and Android count ru_maxrss in kilobytes.
    return static_cast<uint64_t>(u.ru_maxrss) * 1024u;
}

}  // namespace engine

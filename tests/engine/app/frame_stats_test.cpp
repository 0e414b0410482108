/*
 * Feeds three frames to a FrameStats, the middle one not drawn, and checks the figures twice: as
 * numbers from its accessors, then as text parsed back out of its report.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/app/frame_stats.h"

using namespace engine;

// Times average over every frame, what was drawn over the frames that drew; each figure is one
// line a script can split on spaces.
TEST(FrameStats, AveragesWorstAndTheLinesScriptsRead) {
    FrameStats s;
    s.Add({.simulationMs = 1,
           .drawMs = 3,
           .drawn = true,
           .drawCalls = 10,
           .triangles = 100,
           .objects = 5});
    s.Add({.simulationMs = 2, .drawMs = 0, .drawn = false, .objects = 7});
    s.Add({.simulationMs = 3,
           .drawMs = 5,
           .drawn = true,
           .drawCalls = 20,
           .triangles = 300,
           .objects = 9});
    EXPECT_EQ(s.frames(), 3);
    EXPECT_EQ(s.drawnFrames(), 2);
    // A frame's time is simulation plus drawing: (1 + 3) + (2 + 0) + (3 + 5) = 14 over all three
    // frames, with 8 as the worst. Passing true divides by the two drawn frames instead, so
    // drawing averages (3 + 5) / 2 = 4.
    EXPECT_DOUBLE_EQ(s.Average(s.frameMs(), false), 14.0 / 3);
    EXPECT_DOUBLE_EQ(s.frameMs().worst, 8);
    EXPECT_DOUBLE_EQ(s.Average(s.drawMs(), true), 4);
    EXPECT_DOUBLE_EQ(s.Average(s.triangles(), true), 200);

    std::istringstream report(s.Report("stats"));
    std::string line;
    std::map<std::string, std::string> figures;
    while (std::getline(report, line)) {
        std::istringstream words(line);
        std::string prefix, name;
        words >> prefix >> name;
        EXPECT_EQ(prefix, "stats") << line;
        std::string rest;
        // Takes the remainder of the line with the space after the name, which is why the expected
        // values below begin with one.
        std::getline(words, rest);
        figures[name] = rest;
    }
    EXPECT_EQ(figures["frames"], " 3 drawn 2");
    EXPECT_EQ(figures["draw_calls"], " avg 15.0 worst 20.0");
    EXPECT_EQ(figures["triangles"], " avg 200 worst 300");
    EXPECT_EQ(figures["objects"], " avg 7 worst 9");
    for (const char* name : {"frame_ms", "simulation_ms", "draw_ms", "shadow_draw_calls",
                             "first_frame_ms", "peak_memory_mib"})
        EXPECT_EQ(figures.count(name), 1u) << name;
    EXPECT_GT(PeakMemoryBytes(), 0u);
}

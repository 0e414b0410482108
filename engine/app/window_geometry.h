#pragma once
// Where the window opens: the size, position and full-screen state the player left it in, kept
// in the keyed preferences ("WindowX", "WindowY", "WindowWidth", "WindowHeight",
// "WindowFullscreen"), checked against the displays there are now.
//
// Rules, so that a stale or damaged value never strands the window:
//  - a size below kMinWidth x kMinHeight, or wider or taller than every display, is nonsense: the
//    default size is used (itself shrunk to the first display when that is smaller);
//  - a position at which less than kMinVisible x kMinVisible pixels of the window, counted from
//    its top-left corner (where the title bar is), lie on some display is off screen: the window
//    is centred instead;
//  - a missing value of either pair means that pair's default; a value of the wrong kind reads
//    as missing (the preferences file itself is checked when it is read).
// The remembered size and position are the windowed ones: full screen keeps them for its return.

#include <optional>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlacement {
    int width = 0, height = 0;
    std::optional<int> x, y;  // empty: centred on the first display
    bool fullscreen = false;
};

inline constexpr int kMinWidth = 320, kMinHeight = 240, kMinVisible = 64;

// The placement to open with: the remembered one, checked against `displays` (their usable
// bounds; empty when unknown, which trusts the remembered size and drops its position).
WindowPlacement RestoreWindowPlacement(const std::vector<PixelRect>& displays, int defaultWidth,
                                       int defaultHeight);
// Keeps the windowed size and position for the next start.
void RememberWindowRect(const PixelRect& window);
void RememberFullscreen(bool on);

}  // namespace engine

/*
 * Decides where the window opens from values kept in PlayerPrefs, and writes those values back.
 * Size is settled first, from the default fitted to the first display or from a stored pair that
 * passes the checks, because the position test measures the window's corner with that size. Width
 * and height are taken together or not at all, and so are x and y.
 */
#include "engine/app/window_geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace engine {

namespace {

const char* const kX = "WindowX";
const char* const kY = "WindowY";
const char* const kWidth = "WindowWidth";
const char* const kHeight = "WindowHeight";
const char* const kFullscreen = "WindowFullscreen";

// A preference that holds an integer; a missing key, or one holding text, reads as empty.
std::optional<int> Stored(const char* key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    constexpr int32_t kAbsent = INT32_MIN;
    const int32_t v = PlayerPrefs::GetInt(key, kAbsent);
    if (v == kAbsent) return std::nullopt;
    return v;
}

// Shared length of two spans, 0 when they don't meet; the 64-bit sums keep a huge stored position
// from overflowing. A corner 64 wide at x 1900, on a display spanning 0 to 1920, gives 1920 - 1900
// = 20, too little to keep that position.
int64_t OverlapLength(int a0, int alen, int b0, int blen) {
    const int64_t lo = std::max<int64_t>(a0, b0);
    const int64_t hi = std::min<int64_t>(int64_t{a0} + alen, int64_t{b0} + blen);
    return std::max<int64_t>(0, hi - lo);
}

}  // namespace

WindowPlacement RestoreWindowPlacement(const std::vector<PixelRect>& displays, int defaultWidth,
                                       int defaultHeight) {
    WindowPlacement p;
    p.width = defaultWidth;
    p.height = defaultHeight;
    int maxW = 0, maxH = 0;
    for (const PixelRect& d : displays) {
        maxW = std::max(maxW, d.width);
        maxH = std::max(maxH, d.height);
    }
    if (!displays.empty()) {
        // The default itself must fit the first display.
        p.width = std::clamp(p.width, std::min(kMinWidth, displays[0].width), displays[0].width);
        // The lower bound is capped by the display because std::clamp needs low <= high: on a
        // display 200 high it is 200, not 240.
        p.height =
            std::clamp(p.height, std::min(kMinHeight, displays[0].height), displays[0].height);
    }

    const std::optional<int> w = Stored(kWidth), h = Stored(kHeight);
    if (w && h && *w >= kMinWidth && *h >= kMinHeight &&
        (displays.empty() || (*w <= maxW && *h <= maxH))) {
        p.width = *w;
        p.height = *h;
    }

    const std::optional<int> x = Stored(kX), y = Stored(kY);
    if (x && y) {
        const int seenW = std::min(p.width, kMinVisible), seenH = std::min(p.height, kMinVisible);
        for (const PixelRect& d : displays) {
            if (OverlapLength(*x, seenW, d.x, d.width) >= seenW &&
                OverlapLength(*y, seenH, d.y, d.height) >= seenH) {
                p.x = x;
                p.y = y;
                break;
            }
        }
    }
    p.fullscreen = Stored(kFullscreen).value_or(0) == 1;
    return p;
}

void RememberWindowRect(const PixelRect& window) {
    // A size this small would be refused on restore, so whatever was stored before stays.
    if (window.width < kMinWidth || window.height < kMinHeight) return;
    PlayerPrefs::SetInt(kX, window.x);
    PlayerPrefs::SetInt(kY, window.y);
    PlayerPrefs::SetInt(kWidth, window.width);
    PlayerPrefs::SetInt(kHeight, window.height);
}

void RememberFullscreen(bool on) {
    PlayerPrefs::SetInt(kFullscreen, on ? 1 : 0);
}

}  // namespace engine

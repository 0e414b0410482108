#pragma once
// Saving what the window shows.

#include <string>

namespace engine {

// Draws the current frame once more into the back buffer and writes it to pngPath as an opaque
// RGB(A) PNG of the drawable's size. False (with the reason on stderr) when there is no GL
// renderer or the file cannot be written.
bool SaveScreenshot(const std::string& pngPath);

}  // namespace engine

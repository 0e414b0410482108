#pragma once
// Puts the GL device behind the frame loop's render phase.

namespace engine {

// Call once after the SDL backend has opened its window (sdlWindow is its SDL_Window*, with the
// GL context current). Adds a render hook that draws the active scene every frame into the
// window's drawable. Returns false (and says why on stderr) when the device cannot start; the
// game then runs undrawn. Calling it again does nothing.
bool InstallGlRenderer(void* sdlWindow);
// Draws the active scene once more into the back buffer, without presenting (screenshots).
// False when no GL renderer is installed.
bool RedrawForCapture();
// Frees the device while the context still lives (before the window closes).
void ShutdownGlRenderer();

}  // namespace engine

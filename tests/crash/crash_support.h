#pragma once
// What the crash-safety tests share: the real game binary, run and killed; the screen places of
// the pause menu's restart; and the check of a data folder with the game's own readers.

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace crash_testing {

// The game built next to the tests folder (build/<preset>/railwright).
std::string GameBinary();

// Runs the game with args, its stdout dropped and its stderr into errPath (dropped when empty).
// killAfter < 0: waits for the end and returns the exit status; else kills it with SIGKILL after
// that many seconds and returns -SIGKILL (or the exit status when it ended first).
int RunGame(const std::string& binary, const std::vector<std::string>& args, double killAfter,
            const std::string& errPath = "");

// A fresh folder, removed with everything in it.
struct ScratchFolder {
    std::string path;
    ScratchFolder();
    ~ScratchFolder();
};

// Screen centres (pixels, origin bottom left, 1280 x 720) of what the recording taps in level 3,
// found in the level scene itself: the pause button, the pause menu's settings and restart, the
// settings' game-services sign-in and close, the restart question's yes.
struct Layout {
    engine::Vector2 pause, settings, signIn, closeSettings, restart, restartYes;
};
Layout PauseMenuLayout();

// A recording (1280 x 720, 60 frames a second) of `frames` frames of level 3 that goes to the
// background and back every eight frames and, from restartFrom on, every eight seconds restarts
// the level from the pause menu; before the first restart it signs in to the game services on
// the settings screen, so that the restarted level posts its score.
std::string SavingRecording(const Layout& at, int frames, int restartFrom);

// Every problem of the data folder's files, one per line (empty: none): a save file or backup
// that the game's reader refuses, a file kept aside as damaged, a file of `required` missing.
// Temporary files of an interrupted write are not problems (the next start removes them).
std::string Problems(const std::string& dir, const std::vector<std::string>& required);

}  // namespace crash_testing

/*
 * Plays scripted input to the frame loop without a window. The injecting calls file events in a
 * queue with one entry per coming frame, and every Poll takes the front entry, so what was
 * scheduled for later moves one frame closer. Events within one frame keep the order in which they
 * were injected.
 */
#include "engine/app/headless_backend.h"

namespace engine {

HeadlessBackend::Frame& HeadlessBackend::At(int afterFrames) {
    // A negative delay means the next frame. Missing entries up to the wanted one are added empty,
    // so frames without input still take their turn.
    size_t i = static_cast<size_t>(std::max(0, afterFrames));
    while (frames_.size() <= i)
        frames_.emplace_back();
    return frames_[i];
}

void HeadlessBackend::Push(InputEvent::Type t, Vector2 p, int code, int afterFrames) {
    InputEvent e;
    e.type = t;
    e.x = p.x;
    e.y = p.y;
    e.code = code;
    At(afterFrames).input.push_back(e);
}

void HeadlessBackend::Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    if (frames_.empty()) return;
    Frame f = std::move(frames_.front());
    frames_.pop_front();
    input.insert(input.end(), f.input.begin(), f.input.end());
    app.insert(app.end(), f.app.begin(), f.app.end());
}

void HeadlessBackend::Move(Vector2 p, int n) {
    Push(InputEvent::Type::PointerMove, p, 0, n);
}
void HeadlessBackend::Press(Vector2 p, int n) {
    Push(InputEvent::Type::PointerDown, p, 0, n);
}
void HeadlessBackend::Release(Vector2 p, int n) {
    Push(InputEvent::Type::PointerUp, p, 0, n);
}

void HeadlessBackend::Tap(Vector2 p) {
    Press(p, 0);
    Release(p, 1);
}

void HeadlessBackend::Drag(const std::vector<Vector2>& path) {
    if (path.empty()) return;
    Press(path.front(), 0);
    // Three points give a press in frame 0, moves in frames 1 and 2 and the release in frame 3, at
    // the last point.
    int f = 1;
    for (size_t i = 1; i < path.size(); ++i)
        Move(path[i], f++);
    Release(path.back(), f);
}

void HeadlessBackend::Key(KeyCode k) {
    Push(InputEvent::Type::KeyDown, {0, 0}, static_cast<int>(k), 0);
    Push(InputEvent::Type::KeyUp, {0, 0}, static_cast<int>(k), 1);
}

void HeadlessBackend::TouchDown(int f, Vector2 p, int n) {
    Push(InputEvent::Type::TouchDown, p, f, n);
}
void HeadlessBackend::TouchMove(int f, Vector2 p, int n) {
    Push(InputEvent::Type::TouchMove, p, f, n);
}
void HeadlessBackend::TouchUp(int f, Vector2 p, int n) {
    Push(InputEvent::Type::TouchUp, p, f, n);
}
void HeadlessBackend::SendApp(AppEvent e, int n) {
    At(n).app.push_back(e);
}

}  // namespace engine

/*
 * Turns queued events into the state that the game polls for one frame. BeginFrame clears the
 * one-frame state, then feeds the queue through Apply until an event has to wait, and finally lets
 * SimulateTouch derive a touch from the resulting mouse state. Held buttons and keys carry over
 * between frames, while presses, releases, scroll and text last for one.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
bool Has(const std::vector<int32_t>& v, int32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
void Erase(std::vector<int32_t>& v, int32_t x) {
    std::erase(v, x);
}
}  // namespace

bool Input::GetMouseButton(int b) {
    // The range test comes first, so the shift stays defined; a button outside 0 to 7 reads as up.
    return b >= 0 && b < 8 && (buttons_ >> b) & 1;
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 8 && (down_ >> b) & 1;
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 8 && (up_ >> b) & 1;
}
bool Input::GetKey(KeyCode k) {
    return Has(keysHeld_, static_cast<int32_t>(k));
}
bool Input::GetKeyDown(KeyCode k) {
    return Has(keysDown_, static_cast<int32_t>(k));
}
bool Input::GetKeyUp(KeyCode k) {
    return Has(keysUp_, static_cast<int32_t>(k));
}

void Input::ConsumeKey(KeyCode k) {
    // Apply reports a release only for a key in keysHeld_, so removing it here is what silences
    // the later KeyUp.
    Erase(keysHeld_, static_cast<int32_t>(k));
    Erase(keysDown_, static_cast<int32_t>(k));
}

// Returns false, with nothing changed, when the event must wait for the next frame. The three
// reference arguments record what has already changed in this frame.
bool Input::Apply(const InputEvent& e, uint64_t& changed, std::vector<int32_t>& keys,
                  std::vector<int32_t>& fingers) {
    using T = InputEvent::Type;
    auto button = [&](bool press) {
        // Out-of-range codes share the end buttons: 9 acts as button 7.
        int b = std::clamp(e.code, 0, 7);
        if (changed & (1ull << b)) return false;
        changed |= 1ull << b;
        mouse_ = {e.x, e.y};
        if (press) {
            buttons_ |= static_cast<uint8_t>(1u << b);
            down_ |= static_cast<uint8_t>(1u << b);
        } else {
            buttons_ &= static_cast<uint8_t>(~(1u << b));
            up_ |= static_cast<uint8_t>(1u << b);
        }
        return true;
    };
    auto touch = [&](TouchPhase phase) {
        // Moves of one finger merge within a frame, but a press or lift waits once an earlier
        // event of that finger has been recorded.
        if (Has(fingers, e.code) && phase != TouchPhase::Moved) return false;
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.code; });
        Vector2 p{e.x, e.y};
        if (simulated_) {
            // A real finger: the mouse's touch gives way.
            std::erase_if(touches_, [](const Touch& t) { return t.fingerId == kMouseFinger; });
            simulated_ = false;
            // The erase invalidated the iterator, and a real finger 0 has the same id as the
            // mouse's touch, so the search is repeated.
            it = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.fingerId == e.code; });
        }
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) return true;  // a second press of a held finger
            touches_.push_back({e.code, p, {0, 0}, TouchPhase::Began});
        } else {
            if (it == touches_.end()) return true;
            // Sums over the frame: moves from x = 10 to 13 and then 18 leave a delta of 8.
            it->deltaPosition += p - it->position;
            it->position = p;
            // A move in the frame of the press leaves the phase at Began, so the game still sees
            // the touch start.
            if (phase == TouchPhase::Ended || it->phase != TouchPhase::Began) it->phase = phase;
        }
        fingers.push_back(e.code);
        return true;
    };
    switch (e.type) {
        case T::PointerMove:
            mouse_ = {e.x, e.y};
            return true;
        case T::PointerDown:
            return button(true);
        case T::PointerUp:
            return button(false);
        case T::KeyDown:
            if (Has(keys, e.code)) return false;
            keys.push_back(e.code);
            // A repeated KeyDown for a held key is taken off the queue without counting as a new
            // press.
            if (!Has(keysHeld_, e.code)) {
                keysHeld_.push_back(e.code);
                keysDown_.push_back(e.code);
            }
            return true;
        case T::KeyUp:
            if (Has(keys, e.code)) return false;
            keys.push_back(e.code);
            if (Has(keysHeld_, e.code)) {
                Erase(keysHeld_, e.code);
                keysUp_.push_back(e.code);
            }
            return true;
        case T::TouchDown:
            return touch(TouchPhase::Began);
        case T::TouchMove:
            return touch(TouchPhase::Moved);
        case T::TouchUp:
            return touch(TouchPhase::Ended);
        case T::Scroll:
            scroll_ += e.y;
            return true;
        case T::Text:
            text_ += e.text;
            return true;
    }
    return true;
}

const std::vector<InputEvent>& Input::BeginFrame() {
    down_ = up_ = 0;
    keysDown_.clear();
    keysUp_.clear();
    scroll_ = 0;
    text_.clear();
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // The mouse's touch was removed above after its last frame, so the next left press can start
    // another.
    if (simulated_ && touches_.empty()) simulated_ = false;
    const Vector2 mouseBefore = mouse_;
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    frame_.clear();
    uint64_t changed = 0;
    std::vector<int32_t> keys, fingers;
    while (!queue_.empty()) {
        // Stops instead of skipping, which keeps the order: for a queued down, up and move, the
        // first frame takes the down, the next one the up and the move.
        if (!Apply(queue_.front(), changed, keys, fingers)) break;
        frame_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    SimulateTouch(mouseBefore);
    return frame_;
}

void Input::SimulateTouch(Vector2 mouseBefore) {
    if (!simulateTouchWithMouse) {
        if (simulated_) touches_.clear();
        simulated_ = false;
        return;
    }
    if (!simulated_) {
        // Only while no real finger is down.
        if ((down_ & 1) && touches_.empty()) {
            touches_.push_back({kMouseFinger, mouse_, {0, 0}, TouchPhase::Began});
            simulated_ = true;
        }
        return;
    }
    // While simulated_ is set, touches_ holds just the mouse's touch, so front() is that one.
    Touch& t = touches_.front();
    t.deltaPosition = mouse_ - mouseBefore;
    t.position = mouse_;
    // The release wins over movement in the same frame, but the delta is still reported.
    if (up_ & 1)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vector2(0))
        t.phase = TouchPhase::Moved;
}

void Input::Reset() {
    queue_.clear();
    frame_.clear();
    mouse_ = {0, 0};
    scroll_ = 0;
    buttons_ = down_ = up_ = 0;
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
    touches_.clear();
    simulated_ = false;
    // Goes back to off, so a scene that wants the mouse as a touch has to turn it on again after a
    // reset.
    simulateTouchWithMouse = false;
    text_.clear();
}

}  // namespace engine

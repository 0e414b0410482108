#pragma once
// Pointer, touches and keys, as the game reads them each frame.
//
// The window backend (or a test) queues InputEvents; at the start of each frame BeginFrame takes
// events off the queue until one would change a button or key that already changed this frame.
// So a press and a release that arrive together reach the game in two frames, and a quick tap is
// never lost. Positions are in screen pixels with the origin at the bottom left.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class KeyCode : int32_t {
    None = 0,
    Escape = 27,
    Space = 32,
    Return = 13,
    Backspace = 8,
    Tab = 9,
    Alpha0 = '0',
    A = 'a',
    Z = 'z',
    LeftArrow = 1000,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type : uint8_t {
        PointerMove,
        PointerDown,
        PointerUp,
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        Scroll,
        Text,
    };
    Type type = Type::PointerMove;
    float x = 0, y = 0;  // pixels, origin bottom left (Scroll: wheel delta in y)
    int32_t code = 0;    // button, key code or finger id
    std::string text;    // Text only (UTF-8)
};

class Input {
  public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition() { return mouse_; }
    static float mouseScrollDelta() { return scroll_; }

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Takes a press that one handler has answered away from every other: the key reads as up
    // from now until it is pressed again, and its release goes unreported.
    static void ConsumeKey(KeyCode k);

    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_.at(static_cast<size_t>(i)); }
    // When true the left mouse button and the pointer also act as touch kMouseFinger while no
    // real finger is down (a real touch ends the simulated one). Scenes that read touches turn
    // it on on a desktop.
    static inline bool simulateTouchWithMouse = false;
    static constexpr int32_t kMouseFinger = 0;

    static const std::string& inputString() { return text_; }

    static void Queue(const InputEvent& e) { queue_.push_back(e); }
    // Queued events that later frames will hand out.
    static bool pending() { return !queue_.empty(); }
    // Frame loop: takes this frame's events; returns them (for recording and UI dispatch).
    static const std::vector<InputEvent>& BeginFrame();
    static const std::vector<InputEvent>& frameEvents() { return frame_; }
    static void Reset();

  private:
    // Adds, moves or ends the simulated touch after this frame's events.
    static void SimulateTouch(Vector2 mouseBefore);
    static bool Apply(const InputEvent& e, uint64_t& changedButtons, std::vector<int32_t>& keys,
                      std::vector<int32_t>& fingers);

    static inline std::deque<InputEvent> queue_;
    static inline std::vector<InputEvent> frame_;
    static inline Vector2 mouse_{0};
    static inline float scroll_ = 0;
    static inline uint8_t buttons_ = 0, down_ = 0, up_ = 0;
    static inline std::vector<int32_t> keysHeld_, keysDown_, keysUp_;
    static inline std::vector<Touch> touches_;
    static inline bool simulated_ = false;  // touches_ holds the mouse's touch
    static inline std::string text_;
};

}  // namespace engine

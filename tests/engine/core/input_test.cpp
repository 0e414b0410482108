/*
 * Feeds hand-made pointer, key and touch events to the input layer and checks what a game would
 * see frame by frame. Each test begins with Reset, because the state is static and would carry
 * over from the one before. Queued events show in the getters after BeginFrame, so the order is
 * Queue, BeginFrame, then the checks. Answers that hold for one frame, such as GetKeyDown, must be
 * read before the next BeginFrame.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// What code means depends on the type: a KeyCode for keys, a finger id for touches. The pointer
// events here leave it at 0 and are read back as mouse button 0.
InputEvent Ev(InputEvent::Type t, float x, float y, int code = 0) {
    InputEvent e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.code = code;
    return e;
}

TEST(Input, APressAndReleaseInOneBatchReachTheGameInTwoFrames) {
    Input::Reset();
    Input::Queue(Ev(InputEvent::Type::PointerDown, 10, 20));
    Input::Queue(Ev(InputEvent::Type::PointerUp, 12, 22));
    // Takes in only the press: the pointer is at (10, 20), and the release at (12, 22) waits for
    // the next frame. Otherwise a quick click could pass without the game seeing the button held.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 22));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, KeysAndTouchesHavePhasesAndDeltas) {
    Input::Reset();
    Input::Queue(Ev(InputEvent::Type::KeyDown, 0, 0, static_cast<int>(KeyCode::Escape)));
    Input::Queue(Ev(InputEvent::Type::TouchDown, 100, 100, 3));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Queue(Ev(InputEvent::Type::TouchMove, 110, 100, 3));
    Input::Queue(Ev(InputEvent::Type::TouchMove, 130, 90, 3));
    // Both moves merge into this frame. The delta is measured from the last frame, (100, 100) to
    // (130, 90), not from the move before, which would give (20, -10).
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    Input::Queue(Ev(InputEvent::Type::TouchUp, 130, 90, 3));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed for one frame, so that its Ended phase can be seen, and drops out
    // here.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, AConsumedKeyReadsAsUpUntilItIsPressedAgain) {
    Input::Reset();
    const int esc = static_cast<int>(KeyCode::Escape);
    Input::Queue(Ev(InputEvent::Type::KeyDown, 0, 0, esc));
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::ConsumeKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame();  // still held down by the player
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::Queue(Ev(InputEvent::Type::KeyUp, 0, 0, esc));
    Input::BeginFrame();
    // The release of a consumed key is swallowed as well; the fresh press below makes it readable
    // again.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Input::Queue(Ev(InputEvent::Type::KeyDown, 0, 0, esc));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST(Input, TheMouseActsAsOneTouchUntilARealFingerComes) {
    Input::Reset();
    Input::simulateTouchWithMouse = true;
    using T = InputEvent::Type;
    Input::Queue(Ev(T::PointerMove, 50, 60));
    Input::Queue(Ev(T::PointerDown, 50, 60));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFinger);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Queue(Ev(T::PointerMove, 70, 55));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -5));
    Input::Queue(Ev(T::PointerUp, 70, 55));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A real finger ends the mouse's touch; while it is down the mouse makes none.
    Input::Queue(Ev(T::PointerDown, 10, 10));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Input::Queue(Ev(T::TouchDown, 300, 200, 4));
    Input::BeginFrame();
    // The mouse's touch is gone in the very frame the finger lands, with no Ended entry beside it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    Input::Queue(Ev(T::PointerUp, 10, 10));
    Input::Queue(Ev(T::PointerDown, 20, 20));
    // Two frames, so that the release and the new press are both taken in even if they are split
    // up as in the first test.
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);

    // Switched off, the mouse is only the mouse.
    Input::Reset();
    Input::simulateTouchWithMouse = false;
    Input::Queue(Ev(T::PointerDown, 10, 10));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace

#pragma once
// Routes the pointer to the UI, and to the world when no UI takes it.
//
// Each frame, after the input of the frame is known (App input hook), the active scene's event
// system brings the canvases' layout up to date and handles the mouse (pointer -1, button 0) or,
// while there are touches, each touch as its own pointer:
//  - A press goes to the topmost element that takes taps: the last drawn graphic with
//    raycastTarget, on an active object, inside its rectangle and inside the masks above it, not
//    under a canvas group that stops raycasts. A graphic whose nearest control above it is a
//    Selectable that is not interactable lets the press through to what is below. The press then
//    goes to the nearest handler up the hierarchy (see pointer_events.h).
//  - When no element takes the press, the world gets it: a ray from the main camera, the
//    nearest collider hit; every enabled component of its object gets OnMouseDown, and
//    OnMouseUpAsButton when the release also hits that object.
// Game code that must ignore world input under the UI asks IsPointerOverGameObject().

#include <functional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem : public SceneService {
  public:
    explicit EventSystem(Scene& scene);

    // Adds the App input hook that runs the active scene's event system each frame. Calling it
    // again does nothing while that hook is installed (App::ClearHooks removes it).
    static void InstallInputHook();
    // The active scene's event system, made on first use; null without an active scene.
    static EventSystem* current();

    // Handles this frame's pointer input. Runs once per frame; further calls in the same frame
    // do nothing.
    void Process();

    // Whether the pointer (-1: the mouse; else a finger id) is over a UI element that takes
    // taps, by the same rules as a press.
    bool IsPointerOverGameObject(int pointerId = -1);
    // The graphic's object that a press at this screen point would hit; null when none.
    GameObject* RaycastUi(Vector2 screen);
    // A tap on target as a finger would make it at the middle of its rectangle: a press and a
    // release through the same handlers as any press, on a pointer of their own (a drag or a
    // finger in progress is left alone). Only when a press there would hit target or a child of
    // it; when something covers it, or it is hidden or does not respond, nothing happens and
    // the answer is false.
    bool TapIfReachable(GameObject* target);

    // Finds the world object a press at a screen point would hit. The default casts a ray from
    // Camera::main() and takes the nearest collider hit; tests may put in their own.
    using WorldRaycaster = std::function<GameObject*(Vector2 screen)>;
    WorldRaycaster worldRaycaster;
    static GameObject* RaycastWorld(Vector2 screen);

    // Pixels a pressed pointer must travel before a drag begins.
    float pixelDragThreshold = 10;

  private:
    struct Pointer {
        int id = -1;
        PointerEventData data;
        bool held = false;
        bool touch = false;
        Ref<GameObject> hovered;     // the nearest enter/exit handler under the pointer
        Ref<GameObject> worldPress;  // the world object that got OnMouseDown
    };
    Pointer& PointerFor(int id, bool touch);
    void RefreshCanvases();
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p, bool cancelled);
    void Hover(Pointer& p, GameObject* hit);
    void Scroll(Pointer& p, float delta);

    std::vector<Pointer> pointers_;
    int64_t processedFrame_ = -1;
    int64_t refreshedFrame_ = -1;
};

}  // namespace engine::ui

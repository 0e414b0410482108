#pragma once
// A headless app with the UI event system hooked in, and small builders for test UIs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "support/test_app.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UiApp : public testing_support::TestApp {
  public:
    explicit UiApp(std::function<void(Scene&)> build, int width = 1280, int height = 720)
        : TestApp(Hooked(std::move(build)), width, height) {}

    void Tap(Vector2 p) {
        backend->Tap(p);
        Frames(3);
    }
    void Drag(const std::vector<Vector2>& path) {
        backend->Drag(path);
        Frames(static_cast<int>(path.size()) + 2);
    }

  private:
    // The event system's hook must be in place before the first frame runs.
    static std::function<void(Scene&)> Hooked(std::function<void(Scene&)> build) {
        EventSystem::InstallInputHook();
        return build;
    }
};

// A rectangle placed by its centre in canvas units (1280 x 720 reference, origin bottom left).
inline RectTransform* PlaceAt(RectTransform* rt, Vector2 centre, Vector2 size) {
    rt->anchorMin = rt->anchorMax = Vector2(0);
    rt->pivot = Vector2(0.5f);
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return rt;
}

// Counts clicks of a button.
inline std::shared_ptr<int> CountClicks(Button* b) {
    auto n = std::make_shared<int>(0);
    b->onClick.AddListener([n] { ++*n; });
    return n;
}

}  // namespace ui_test

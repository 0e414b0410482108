#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Two overlapping buttons on one canvas: Back (200..400 x 200..400) drawn first, Front
// (300..500 x 300..500) drawn over it.
struct TwoButtons {
    Ref<Button> back, front;
    std::shared_ptr<int> backClicks, frontClicks;
    std::unique_ptr<UiApp> app;
    explicit TwoButtons(std::function<void(Scene&, Button* back, Button* front)> tweak = {}) {
        app = std::make_unique<UiApp>([&](Scene& s) {
            Canvas* c = CreateCanvas(s, "Canvas");
            back = CreateButton(s, "Back", c->transform(), {200, 200}, "Back");
            front = CreateButton(s, "Front", c->transform(), {200, 200}, "Front");
            PlaceAt(back->GetComponent<RectTransform>(), {300, 300}, {200, 200});
            PlaceAt(front->GetComponent<RectTransform>(), {400, 400}, {200, 200});
            if (tweak) tweak(s, back.get(), front.get());
        });
        backClicks = CountClicks(back.get());
        frontClicks = CountClicks(front.get());
    }
};

TEST(EventSystem, TheTopmostElementTakesThePress) {
    TwoButtons ui;
    ui.app->Tap({350, 350});  // both overlap here
    EXPECT_EQ(*ui.frontClicks, 1);
    EXPECT_EQ(*ui.backClicks, 0);
    ui.app->Tap({250, 250});  // only Back
    EXPECT_EQ(*ui.backClicks, 1);
    // Moving Front to the start of the sibling list draws it first, under Back.
    ui.front->transform()->SetAsFirstSibling();
    ui.app->Tap({350, 350});
    EXPECT_EQ(*ui.backClicks, 2);
    EXPECT_EQ(*ui.frontClicks, 1);
}

// Whatever does not take the press lets it reach what is under it.
TEST(EventSystem, PressesPassThroughWhatDoesNotTakeThem) {
    struct Case {
        const char* name;
        std::function<void(Button*)> make;
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable = false; }},
        {"graphic without raycastTarget",
         [](Button* b) { b->GetComponent<Image>()->raycastTarget = false; }},
        {"graphic disabled", [](Button* b) { b->GetComponent<Image>()->SetEnabled(false); }},
        {"group not interactable",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
        {"group not blocking",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TwoButtons ui([&](Scene&, Button*, Button* front) { k.make(front); });
        ui.app->Tap({350, 350});
        EXPECT_EQ(*ui.frontClicks, 0);
        EXPECT_EQ(*ui.backClicks, 1);
    }
}

TEST(EventSystem, APlainImageBlocksButALabelWithoutRaycastTargetDoesNot) {
    TwoButtons ui([](Scene& s, Button*, Button*) {
        Canvas* c = s.FindObjectOfType<Canvas>();
        Image* cover = CreateImage(s, "Cover", c->transform(), {100, 100}, Color(0, 0, 0, 0.5f));
        PlaceAt(cover->rectTransform(), {250, 250}, {100, 100});
        Text* label = CreateText(s, "Label", c->transform(), {100, 100}, "x");
        PlaceAt(label->rectTransform(), {350, 350}, {100, 100});
    });
    ui.app->Tap({250, 250});
    EXPECT_EQ(*ui.backClicks, 0);
    ui.app->Tap({350, 350});
    EXPECT_EQ(*ui.frontClicks, 1);
}

TEST(EventSystem, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    TwoButtons ui;
    // Press on Back, release on Front: neither clicks.
    ui.app->backend->Press({250, 250});
    ui.app->backend->Release({450, 450}, 1);
    ui.app->Frames(3);
    EXPECT_EQ(*ui.backClicks + *ui.frontClicks, 0);
    // Press on Back, slide off it and back on, release on it: a click.
    ui.app->Drag({{250, 250}, {600, 600}, {260, 260}});
    EXPECT_EQ(*ui.backClicks, 1);
    // Press and release off any button.
    ui.app->Tap({900, 600});
    EXPECT_EQ(*ui.backClicks + *ui.frontClicks, 1);
}

TEST(EventSystem, ButtonTintsFollowPressAndInteractable) {
    TwoButtons ui([](Scene&, Button* back, Button*) { back->colors.fadeDuration = 0; });
    Image* img = ui.back->GetComponent<Image>();
    auto pressed = std::make_shared<int>(0);
    ui.back->onPointerDown.AddListener([pressed] { ++*pressed; });
    ui.app->backend->Press({250, 250});
    ui.app->Frames(2);
    EXPECT_EQ(*pressed, 1);
    EXPECT_EQ(img->tint(), ui.back->colors.pressedColor);
    EXPECT_EQ(*ui.backClicks, 0);  // not before the release
    ui.app->backend->Release({250, 250});
    ui.app->Frames(2);
    EXPECT_EQ(*ui.backClicks, 1);
    EXPECT_EQ(img->tint(), ui.back->colors.highlightedColor);  // the mouse is still over it
    ui.back->interactable = false;
    ui.app->Frames(1);
    EXPECT_EQ(img->tint(), ui.back->colors.disabledColor);
    // The button's own colour is untouched.
    EXPECT_EQ(img->color, Color::White());
}

TEST(EventSystem, MasksClipHits) {
    Ref<Button> inner, under;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        under = CreateButton(s, "Under", c->transform(), {400, 400}, "");
        PlaceAt(under->GetComponent<RectTransform>(), {640, 360}, {400, 400});
        RectTransform* clip = CreateRect(s, "Clip", c->transform(), {100, 100});
        PlaceAt(clip, {640, 360}, {100, 100});  // 590..690
        clip->gameObject()->AddComponent<RectMask2D>();
        inner = CreateButton(s, "Inner", clip->transform(), {300, 50}, "");
    });
    auto innerClicks = CountClicks(inner.get());
    auto underClicks = CountClicks(under.get());
    app.Tap({680, 360});  // inside the mask and the button
    EXPECT_EQ(*innerClicks, 1);
    app.Tap({760, 360});  // on the button, but clipped away: goes to what is under it
    EXPECT_EQ(*innerClicks, 1);
    EXPECT_EQ(*underClicks, 1);
}

TEST(EventSystem, HigherSortingOrderCanvasesAreOnTop) {
    Ref<Button> low, high;
    UiApp app([&](Scene& s) {
        Canvas* top = CreateCanvas(s, "Top", 5);
        Canvas* bottom = CreateCanvas(s, "Bottom", 0);
        high = CreateButton(s, "High", top->transform(), {100, 100}, "");
        low = CreateButton(s, "Low", bottom->transform(), {100, 100}, "");
    });
    auto lowClicks = CountClicks(low.get());
    auto highClicks = CountClicks(high.get());
    app.Tap({640, 360});
    EXPECT_EQ(*highClicks, 1);
    EXPECT_EQ(*lowClicks, 0);
    ASSERT_EQ(Canvas::All().size(), 2u);
    EXPECT_EQ(Canvas::All().back()->gameObject()->name, "Top");
}

TEST(EventSystem, TouchesPressLikeTheMouse) {
    TwoButtons ui;
    ui.app->backend->TouchDown(3, {250, 250});
    ui.app->backend->TouchUp(3, {252, 251}, 1);
    ui.app->Frames(3);
    EXPECT_EQ(*ui.backClicks, 1);
}

TEST(EventSystem, IsPointerOverGameObjectFollowsTheSameRules) {
    TwoButtons ui([](Scene&, Button* back, Button*) { back->interactable = false; });
    auto over = [&](Vector2 p) {
        ui.app->backend->Move(p);
        ui.app->Frames(1);
        return EventSystem::current()->IsPointerOverGameObject();
    };
    EXPECT_TRUE(over({450, 450}));
    EXPECT_FALSE(over({250, 250}));  // only the disabled button is here
    EXPECT_FALSE(over({900, 100}));
}

// A world object that counts its pointer events.
struct Clickable : Component {
    int downs = 0, ups = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseUpAsButton() override { ++ups; }
};

TEST(EventSystem, WorldObjectsGetPressesNoUiTakes) {
    Ref<GameObject> world;
    Ref<Clickable> a, b;
    TwoButtons ui([&](Scene& s, Button*, Button*) {
        world = s.CreateObject("Crate");
        a = world->AddComponent<Clickable>();
        b = world->AddComponent<Clickable>();
    });
    // The fake world: the crate fills the left half of the screen.
    EventSystem::current()->worldRaycaster = [&](Vector2 p) -> GameObject* {
        return p.x < 640 ? world.get() : nullptr;
    };
    ui.app->Tap({100, 600});
    EXPECT_EQ(a->downs, 1);
    EXPECT_EQ(a->ups, 1);
    EXPECT_EQ(b->ups, 1);
    // Under a button: the UI takes it.
    ui.app->Tap({250, 250});
    EXPECT_EQ(a->downs, 1);
    EXPECT_EQ(*ui.backClicks, 1);
    // Released off the object: down without up.
    ui.app->Drag({{100, 600}, {900, 600}});
    EXPECT_EQ(a->downs, 2);
    EXPECT_EQ(a->ups, 1);
    // A disabled component hears nothing; its neighbour still does.
    b->SetEnabled(false);
    ui.app->Tap({100, 100});
    EXPECT_EQ(a->ups, 2);
    EXPECT_EQ(b->ups, 1);
    EXPECT_EQ(b->downs, 2);
}

// The real world path: the main camera's ray and the nearest collider it meets.
TEST(EventSystem, WorldPressesFindTheNearestColliderThroughTheMainCamera) {
    Ref<Clickable> nearBox, farBox, side;
    Ref<Button> button;
    UiApp app([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();  // at the origin, looking along +Z
        auto box = [&](const char* name, Vector3 at) {
            GameObject* g = s.CreateObject(name);
            g->transform()->SetPosition(at);
            g->AddComponent<BoxCollider>()->size = Vector3(2);
            return g->AddComponent<Clickable>();
        };
        farBox = box("Far", {0, 0, 20});
        nearBox = box("Near", {0, 0, 10});
        side = box("Side", {8, 0, 10});
        Canvas* c = CreateCanvas(s, "Canvas");
        button = CreateButton(s, "Corner", c->transform(), {100, 100}, "");
        PlaceAt(button->GetComponent<RectTransform>(), {50, 50}, {100, 100});
    });
    app.Tap({640, 360});
    EXPECT_EQ(nearBox->downs, 1);
    EXPECT_EQ(nearBox->ups, 1);
    EXPECT_EQ(farBox->downs, 0);
    // The side box is 8 units right at 10 ahead: about 38.7 degrees off axis, which the 60-degree
    // vertical view (about 91 horizontally at 16:9) shows right of centre.
    float x = 640 + 360 * (8.0f / 10.0f) / std::tan(30 * kDeg2Rad);
    app.Tap({x, 360});
    EXPECT_EQ(side->ups, 1);
    app.Tap({640, 700});
    EXPECT_EQ(nearBox->downs + farBox->downs + side->downs, 2);
    nearBox->gameObject()->SetActive(false);
    app.Tap({640, 360});
    EXPECT_EQ(farBox->ups, 1);
    EXPECT_EQ(nearBox->ups, 1);
    // UI over the box takes the press first.
    PlaceAt(button->GetComponent<RectTransform>(), {640, 360}, {100, 100});
    auto clicks = CountClicks(button.get());
    app.Tap({640, 360});
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(farBox->downs, 1);
}

// A handler of our own on a plain panel gets the whole sequence in order.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::string log;
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData&) override { log += "click "; }
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    void OnDrag(PointerEventData&) override { log += "drag "; }
    void OnEndDrag(PointerEventData&) override { log += "end "; }
};

TEST(EventSystem, HandlersUpTheHierarchyGetEventsInOrder) {
    Ref<Recorder> rec;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        RectTransform* panel = CreateRect(s, "Panel", c->transform(), {400, 400});
        rec = panel->gameObject()->AddComponent<Recorder>();
        // The hit graphic is a child; the handler sits on its parent.
        CreateImage(s, "Face", panel->transform(), {400, 400});
    });
    app.Tap({640, 360});
    EXPECT_EQ(rec->log, "down up click ");
    rec->log.clear();
    app.Drag({{640, 360}, {645, 360}, {700, 360}, {720, 360}});
    // Below the 10-pixel threshold nothing drags; the drag handler is the press handler, so the
    // click survives the drag.
    EXPECT_EQ(rec->log, "down begin drag drag up click end ");
}

TEST(ToggleTest, ClicksFlipAndGroupsStayExclusive) {
    Ref<Toggle> a, b, lone;
    Ref<ToggleGroup> group;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        group = c->gameObject()->AddComponent<ToggleGroup>();
        a = CreateToggle(s, "A", c->transform(), {200, 40}, "A");
        b = CreateToggle(s, "B", c->transform(), {200, 40}, "B");
        lone = CreateToggle(s, "Lone", c->transform(), {200, 40}, "Lone");
        PlaceAt(a->GetComponent<RectTransform>(), {200, 600}, {200, 40});
        PlaceAt(b->GetComponent<RectTransform>(), {200, 500}, {200, 40});
        PlaceAt(lone->GetComponent<RectTransform>(), {200, 400}, {200, 40});
        a->SetGroup(group.get());
        b->SetGroup(group.get());
    });
    // The group turned its first toggle on at start.
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->graphic->enabled());
    EXPECT_FALSE(b->graphic->enabled());
    std::vector<bool> loneValues;
    lone->onValueChanged.AddListener([&](bool v) { loneValues.push_back(v); });
    app.Tap({200, 400});
    app.Tap({200, 400});
    EXPECT_EQ(loneValues, (std::vector<bool>{true, false}));
    app.Tap({200, 500});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->graphic->enabled());
    app.Tap({200, 500});  // the only one on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    app.Tap({200, 500});
    EXPECT_FALSE(group->AnyTogglesOn());
}

// A 200-unit view over a 1000-unit list of buttons.
struct ListView {
    Ref<ScrollRect> scroll;
    Ref<Button> first;
    std::unique_ptr<UiApp> app;
    explicit ListView(ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped,
                      bool inertia = false) {
        app = std::make_unique<UiApp>([&](Scene& s) {
            Canvas* c = CreateCanvas(s, "Canvas");
            ScrollRect* sr = CreateScrollView(s, "List", c->transform(), {300, 200}, 1000);
            sr->movementType = movement;
            sr->inertia = inertia;
            PlaceAt(sr->GetComponent<RectTransform>(), {640, 360}, {300, 200});  // y 260..460
            for (int i = 0; i < 10; ++i) {
                Button* b = CreateButton(s, "Item", sr->content->transform(), {280, 90}, "Item");
                RectTransform* rt = b->GetComponent<RectTransform>();
                rt->anchorMin = rt->anchorMax = {0.5f, 1};
                rt->pivot = {0.5f, 1};
                rt->anchoredPosition = {0, -100.0f * static_cast<float>(i)};
                if (i == 0) first = b;
            }
            scroll = sr;
        });
    }
};

TEST(ScrollRectTest, DraggingMovesTheContentWithinItsLimits) {
    ListView list;
    auto clicks = CountClicks(list.first.get());
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1, 1e-4f);
    // Drag up by 150 starting on the first item: the list follows, the item does not click.
    list.app->Drag({{640, 440}, {640, 480}, {640, 540}, {640, 590}});
    EXPECT_NEAR(list.scroll->content->anchoredPosition.y, 150, 1e-3f);
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1 - 150.0f / 800.0f, 1e-4f);
    EXPECT_EQ(*clicks, 0);
    // Far past the end: clamped at the bottom.
    list.app->Drag({{640, 300}, {640, 700}, {640, 1500}});
    EXPECT_NEAR(list.scroll->content->anchoredPosition.y, 800, 1e-3f);
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // Set from code, then a tap on an item visible at the top of the view clicks it.
    list.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(list.scroll->content->anchoredPosition.y, 0, 1e-3f);
    list.app->Tap({640, 440});
    EXPECT_EQ(*clicks, 1);
    // Items scrolled out of the view are clipped: a tap below the view does not reach them.
    list.app->Tap({640, 200});
    EXPECT_EQ(*clicks, 1);
}

TEST(ScrollRectTest, ElasticOverscrollSpringsBackAndInertiaCoasts) {
    ListView list(ScrollRect::MovementType::Elastic, true);
    list.app->backend->Press({640, 300});
    list.app->backend->Move({640, 250}, 1);
    list.app->backend->Move({640, 200}, 2);
    list.app->Frames(3);
    // Pulled 100 past the top: resisted, so less than 100 but more than nothing.
    float pulled = list.scroll->content->anchoredPosition.y;
    EXPECT_LT(pulled, -5);
    EXPECT_GT(pulled, -100);
    list.app->backend->Release({640, 200});
    list.app->Seconds(1.5);
    EXPECT_NEAR(list.scroll->content->anchoredPosition.y, 0, 0.5f);

    // A flick keeps moving after the release, then settles.
    list.app->Drag({{640, 280}, {640, 320}, {640, 360}, {640, 400}});
    float atRelease = list.scroll->content->anchoredPosition.y;
    list.app->Seconds(0.3);
    float coasted = list.scroll->content->anchoredPosition.y;
    EXPECT_GT(coasted, atRelease + 10);
    list.app->Seconds(6);
    EXPECT_EQ(list.scroll->velocity.y, 0);
    float settled = list.scroll->content->anchoredPosition.y;
    list.app->Frames(5);
    EXPECT_EQ(list.scroll->content->anchoredPosition.y, settled);
}

}  // namespace

namespace {

// A button at (300, 300) and a panel that may lie over it, for taps made on a button's behalf.
struct CoveredButton {
    Ref<Button> button, other;
    Ref<Image> cover;
    std::shared_ptr<int> clicks, downs, otherClicks;
    std::unique_ptr<UiApp> app;
    CoveredButton() {
        app = std::make_unique<UiApp>([&](Scene& s) {
            Canvas* c = CreateCanvas(s, "Canvas");
            button = CreateButton(s, "Button", c->transform(), {120, 80}, "Go");
            PlaceAt(button->GetComponent<RectTransform>(), {300, 300}, {120, 80});
            other = CreateButton(s, "Other", c->transform(), {120, 80}, "Other");
            PlaceAt(other->GetComponent<RectTransform>(), {900, 300}, {120, 80});
            cover = CreateImage(s, "Cover", c->transform(), {400, 400}, Color(0, 0, 0, 0.5f));
            PlaceAt(cover->rectTransform(), {300, 300}, {400, 400});
            cover->gameObject()->SetActive(false);
        });
        clicks = CountClicks(button.get());
        otherClicks = CountClicks(other.get());
        downs = std::make_shared<int>(0);
        button->onPointerDown.AddListener([n = downs] { ++*n; });
    }
};

}  // namespace

// A tap on a button's behalf (a key standing for it) reaches it only where a finger's would.
TEST(EventSystem, TapIfReachableTapsOnlyWhatAFingerCouldTap) {
    struct Case {
        const char* name;
        std::function<void(CoveredButton&)> make;
        bool taps;
    };
    const Case cases[] = {
        {"in view", [](CoveredButton&) {}, true},
        {"under a panel", [](CoveredButton& u) { u.cover->gameObject()->SetActive(true); }, false},
        {"under a picture that takes no taps",
         [](CoveredButton& u) {
             u.cover->gameObject()->SetActive(true);
             u.cover->raycastTarget = false;
         },
         true},
        {"not interactable", [](CoveredButton& u) { u.button->interactable = false; }, false},
        {"in a group that is not interactable",
         [](CoveredButton& u) {
             u.button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         },
         false},
        {"hidden", [](CoveredButton& u) { u.button->gameObject()->SetActive(false); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CoveredButton u;
        k.make(u);
        u.app->Frames(1);
        EXPECT_EQ(EventSystem::current()->TapIfReachable(u.button->gameObject()), k.taps);
        EXPECT_EQ(*u.clicks, k.taps ? 1 : 0);
        EXPECT_EQ(*u.downs, k.taps ? 1 : 0);
    }
}

// The mouse's press in progress on another button is its own: it still clicks on release.
TEST(EventSystem, TapIfReachableLeavesThePointerInProgressAlone) {
    CoveredButton u;
    u.app->backend->Press({900, 300});
    u.app->Frames(2);
    EXPECT_TRUE(EventSystem::current()->TapIfReachable(u.button->gameObject()));
    u.app->backend->Release({900, 300});
    u.app->Frames(2);
    EXPECT_EQ(*u.clicks, 1);
    EXPECT_EQ(*u.otherClicks, 1);
}

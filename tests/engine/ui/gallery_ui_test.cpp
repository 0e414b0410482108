/*
 * Builds the gallery scene twice, once to inspect its contents and once to operate it. The first
 * test counts widgets, then walks the spans of each label to check glyphs and line limits, and
 * finally checks how many draw commands the canvas needs. The second sends taps and a drag at
 * screen positions taken from the laid-out rectangles, so it covers hit testing as well as the
 * widgets' reactions.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/raw_image.h"
#include "scenes/gallery_ui.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

template <class T>
size_t Count(Scene& s) {
    return s.FindObjectsOfType<T>().size();
}

TEST(GalleryUi, ShowsEveryWidgetAndAllOfItsText) {
    UiApp app([](Scene& s) { game::BuildGalleryUi(s); });
    Scene& s = app.scene();
    EXPECT_EQ(Count<Canvas>(s), 1u);
    EXPECT_GE(Count<Button>(s), 3u);
    EXPECT_GE(Count<Toggle>(s), 3u);
    EXPECT_EQ(Count<ToggleGroup>(s), 1u);
    EXPECT_EQ(Count<ScrollRect>(s), 1u);
    EXPECT_GE(Count<Mask>(s), 1u);
    EXPECT_GE(Count<RectMask2D>(s), 2u);  // a Mask is a RectMask2D too
    EXPECT_EQ(Count<RatioFitter>(s), 1u);
    EXPECT_GE(Count<CanvasGroup>(s), 1u);
    EXPECT_GE(Count<RawImage>(s), 1u);
    // Image::type is used directly as the index, so the three slots cover values 0 to 2, and each
    // of them must occur in the gallery.
    int types[3] = {};
    for (Image* img : s.FindObjectsOfType<Image>())
        ++types[static_cast<int>(img->type)];
    EXPECT_GT(types[0], 0);
    EXPECT_GT(types[1], 0);
    EXPECT_GT(types[2], 0);

    // Every letter of every label is in the fonts, and no label is cut short by its box.
    bool cyrillic = false, rich = false;
    UiDrawList list;
    Canvas::All().front()->BuildDrawList(list);
    for (Text* t : s.FindObjectsOfType<Text>()) {
        SCOPED_TRACE(t->gameObject()->name + ": " + t->text());
        for (const TextSpan& span : t->spans()) {
            rich = rich || span.style.hasColor || span.style.bold;
            // Bold spans use a separate font, so a letter present in the regular one proves
            // nothing for them.
            Font* f = span.style.bold ? Font::Default(true).get() : Font::Default().get();
            for (char32_t c : span.text) {
                cyrillic = cyrillic || (c >= 0x400 && c < 0x500);
                if (c > ' ') {
                    EXPECT_TRUE(f->Glyph(c, 20).found) << static_cast<uint32_t>(c);
                }
            }
        }
        // Lines that do not fit the box's height are laid out but not counted as visible, so a
        // smaller visible count means cut text.
        EXPECT_EQ(t->layout().visibleLines(), static_cast<int>(t->layout().lines().size()));
    }
    EXPECT_TRUE(cyrillic);
    EXPECT_TRUE(rich);
    // The whole gallery canvas batches into a handful of draws.
    EXPECT_LT(list.commands.size(), 25u);
}

TEST(GalleryUi, ItsControlsRespond) {
    UiApp app([](Scene& s) { game::BuildGalleryUi(s); });
    // These paths repeat the object names in the gallery's hierarchy, so a rename there has to be
    // made here too.
    Text* count = app.scene().Find("GalleryCanvas/ControlsPanel/ClickCount")->GetComponent<Text>();
    RectTransform* play =
        app.scene().Find("GalleryCanvas/ControlsPanel/PlayButton")->GetComponent<RectTransform>();
    app.Tap(play->worldRect().center());
    EXPECT_EQ(count->text(), "Clicks: 1\nНажатий: 1");
    auto* music =
        app.scene().Find("GalleryCanvas/ControlsPanel/MusicToggle")->GetComponent<Toggle>();
    auto* sound =
        app.scene().Find("GalleryCanvas/ControlsPanel/SoundToggle")->GetComponent<Toggle>();
    app.Tap(music->GetComponent<RectTransform>()->worldRect().center());
    EXPECT_TRUE(music->isOn());
    // Checking both toggles after one tap catches Music turning on while Sound stays on as well.
    EXPECT_FALSE(sound->isOn());
    auto* list = app.scene().FindObjectOfType<ScrollRect>();
    Vector2 c = list->GetComponent<RectTransform>()->worldRect().center();
    // Screen y grows upwards, so this pulls the list up by 80 in two steps and its position must
    // drop below 1.
    app.Drag({c, c + Vector2(0, 40), c + Vector2(0, 80)});
    EXPECT_LT(list->verticalNormalizedPosition(), 1);
}

}  // namespace

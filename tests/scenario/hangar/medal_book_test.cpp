// The medal book in the hangar, opened and used through real taps: which medals are bright,
// faint or not yet shown, and a medal that shows its locomotive.

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "hangar/book_manager.h"
#include "scenes/quest_scene.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

using game::QuestManager;
using game::QuestTrainInfo;

// Drives the medal book in a real hangar scene, with taps sent through the UI event system. Arrive
// stores which groups are finished, loads the scene and opens the book; the tests then read the
// medals or tap them. Every scene load rebuilds the hangar and replaces the stored handles, and
// the load count tells a reload from a mere closing of the book.
class MedalBook : public ::testing::Test {
  protected:
    MedalBook() {
        engine::ui::EventSystem::InstallInputHook();
        game::RegisterQuestScenePrefabs();
        engine::SceneManager::Register(QuestManager::kHangarScene, [this](engine::Scene& s) {
            ++loads;
            hangar = game::BuildQuestScene(s);
        });
    }
    // The hangar at level 12, back from a level (no dialog), with these groups finished.
    void Arrive(std::initializer_list<const char*> finished) {
        game::QuestProgress p;
        for (const char* g : finished)
            p.currentProgress[g].isFinished = true;
        // Set in memory and serialized as well, so the scene finds the same progress whichever
        // copy it uses. This and the flags below must be in place before LoadScene.
        QuestTrainInfo::questProgress = p;
        QuestTrainInfo::Serialize();
        game::GameMoney::GetInstance().level = 12;
        QuestManager::s_bStartScreeenShown = true;
        QuestManager::s_bShowTextDialog = false;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
        // Waits out the one-second fade-in, during which the hangar does not respond to taps.
        app.Seconds(1.3);
        app.Press("Canvas/BookButton");
        ASSERT_TRUE(hangar.book->isBookOpen());
    }
    // Looked up afresh on each call, because a reference kept across a scene load would point into
    // the old scene.
    game::bookScript& book() { return *hangar.book->bookObject; }
    static float Alpha(const engine::Ref<engine::ui::Image>& img) { return img->color.a; }

    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    game::QuestScene hangar;
    int loads = 0;
};

TEST_F(MedalBook, MedalsAreBrightFaintOrNotYetShownAsTheRestorationStands) {
    struct Row {
        std::initializer_list<const char*> finished;
        bool slot4, slot5;
        // -1 stands for a slot that is hidden; its alpha is never compared, because the slot flag
        // guards the check.
        float a3, a4, a5;  // alpha of the medals shown
    };
    const float faint = game::bookScript::kFaint;
    const Row rows[] = {
        {{"Quest2"}, false, false, faint, -1, -1},
        {{"Quest2", "Quest3"}, true, false, 1, faint, -1},
        {{"Quest2", "Quest3", "Quest4"}, true, true, 1, 1, faint},
        {{"Quest2", "Quest3", "Quest4", "Quest5"}, true, true, 1, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.finished.size());
        Arrive(r.finished);
        EXPECT_FLOAT_EQ(Alpha(book().Medal3), r.a3);
        // The under-construction mark goes with a faint medal. With Quest2 and Quest3 finished,
        // Medal3 has alpha 1 and no mark, Medal4 is faint with its mark, and slot 5 stays hidden.
        EXPECT_EQ(book().Medal3UnderConstruct->activeSelf(), r.a3 < 1);
        EXPECT_EQ(book().Medal4Slot->activeSelf(), r.slot4);
        EXPECT_EQ(book().Medal5Slot->activeSelf(), r.slot5);
        if (r.slot4) {
            EXPECT_FLOAT_EQ(Alpha(book().Medal4), r.a4);
            EXPECT_EQ(book().Medal4UnderConstruct->activeSelf(), r.a4 < 1);
        }
        if (r.slot5) {
            EXPECT_FLOAT_EQ(Alpha(book().Medal5), r.a5);
            EXPECT_EQ(book().Medal5UnderConstruct->activeSelf(), r.a5 < 1);
        }
        EXPECT_NE(book().Medal3->sprite, nullptr);
    }
}

TEST_F(MedalBook, AMedalShowsItsLocomotiveAndTheOneShownOnlyClosesTheBook) {
    Arrive({"Quest2", "Quest3", "Quest4"});
    // Quest2 to Quest4 are finished, so the locomotive on display is the next one, Quest5, which
    // is also slot 5's.
    ASSERT_EQ(QuestManager::s_szObjectName, "Quest5");
    ASSERT_EQ(loads, 1);
    app.Press("Canvas/BookPlacement/MedalBook/Box/Medals/Slot5/Medal");
    EXPECT_FALSE(hangar.book->isBookOpen());
    app.Seconds(2);
    // The wait before this gives a reload time to show in the count, had the tap started one.
    EXPECT_EQ(loads, 1);

    app.Press("Canvas/BookButton");
    app.Press("Canvas/BookPlacement/MedalBook/Box/Medals/Slot3/Medal");
    // Fade out, reload, fade in.
    app.Seconds(3.5);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(QuestManager::s_szObjectName, "Quest3");
    // Shown fully restored.
    engine::GameObject* boiler = app.scene().Find("Angar/Quest3/Q3_Boiler");
    ASSERT_NE(boiler, nullptr);
    // Arrive sets only the finished flag for Quest3 and lists no details, so the good boiler
    // follows from that flag.
    EXPECT_TRUE(boiler->transform()->Find("good")->gameObject()->activeSelf());
    EXPECT_FALSE(boiler->transform()->Find("bad")->gameObject()->activeSelf());

    // The close button.
    app.Press("Canvas/BookButton");
    ASSERT_TRUE(hangar.book->isBookOpen());
    app.Press("Canvas/BookPlacement/MedalBook/Box/ButtonClose");
    EXPECT_FALSE(hangar.book->isBookOpen());
}

}  // namespace

// The hangar's story scripts on the real hangar scene, through real taps: the cast each level
// creates, the triggers and poses at each line, the pictures' zoom and fade, the waits, the
// locomotive rolled in, the boiler lesson and its fault paths, and the level-save case.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hangar/dialog_layer.h"
#include "hangar/quest_story.h"
#include "hangar/quest_train_info.h"
#include "prefabs/story_prefabs.h"
#include "scenes/quest_scene.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

using game::GameMoney;
using game::Localization;
using game::QuestManager;

// Plays the hangar stories of levels 1 to 7 by tapping the dialog panel, then reads back the
// line's name, the persons' animator states and the pictures. The constructor registers a builder
// that refills hangar at every load. Open sets the level before it loads the scene, and the
// helpers look their objects up afresh in whatever scene is loaded. A tap that leaves Line
// unchanged is how a test sees that the dialog is held. The level, the card hook and the save file
// live outside the scene, so a test sets them before the load.
class Story : public ::testing::Test {
  protected:
    Story() {
        engine::ui::EventSystem::InstallInputHook();
        game::RegisterQuestScenePrefabs();
        engine::SceneManager::Register(QuestManager::kHangarScene, [this](engine::Scene& s) {
            hangar = game::BuildQuestScene(s);
        });
        engine::SceneManager::Register(QuestManager::kLevelScene, [](engine::Scene&) {});
    }
    // The hook is static, so a function put there by one test would otherwise still be in place
    // for the next.
    ~Story() override { game::QuestLevel7::s_cardBuyButton = nullptr; }

    void Open(int32_t level) {
        GameMoney::GetInstance().level = level;
        QuestManager::s_bStartScreeenShown = true;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
        app.Seconds(1.3);
    }
    void Tap() { app.Press("PanelDialog"); }
    std::string Line() { return hangar.manager->szCurDialogName; }
    // Looked up at each call because every load replaces the scene; a kept pointer would dangle
    // once a test opens a second level.
    engine::Transform* Layer() {
        return app.scene().Find("Canvas")->transform()->Find("DialogPersonsLayer");
    }
    // A hidden person is still found here, so null means that the person was never created or has
    // been destroyed. Use activeSelf to tell whether someone is hidden.
    engine::GameObject* Person(const char* name) {
        engine::Transform* t = Layer()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    // A missing person or animator gives "-", so a wrong cast shows up as a failed comparison and
    // not as a null dereference.
    std::string State(const char* name) {
        engine::GameObject* p = Person(name);
        auto* a = p ? p->GetComponent<engine::Animator>() : nullptr;
        return a ? a->currentStateName() : "-";
    }
    // Has no null check, unlike State: call it only for a person already known to be in the layer.
    float Scale(const char* name) { return Person(name)->transform()->localScale().x; }
    float LayerAlpha() { return Layer()->gameObject()->GetComponent<engine::ui::Image>()->color.a; }
    engine::ui::Image* Picture(const char* name) {
        return hangar.manager->QuestImageGroup->transform()
            ->Find(name)
            ->gameObject()
            ->GetComponent<engine::ui::Image>();
    }

    // Declared before app, so it is constructed first and destroyed last, after the scene objects
    // that app holds.
    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    game::QuestScene hangar;
};

TEST_F(Story, LevelOneZoomsIntoTheHomeAndTheFamilyTakesTurnsToSpeak) {
    Open(1);
    ASSERT_EQ(Line(), "Dialog1.0");
    ASSERT_NE(Person("Father"), nullptr);
    ASSERT_NE(Person("Son"), nullptr);
    ASSERT_NE(Person("Henry"), nullptr);
    EXPECT_FALSE(Person("Henry")->activeSelf());
    EXPECT_EQ(Picture("QuestFullScreenImage2")->overrideSprite != nullptr, true);

    Tap();
    EXPECT_EQ(Line(), "Dialog1.1");
    EXPECT_EQ(State("Father"), "LeftToRight");
    EXPECT_EQ(State("Son"), "RightToLeft");
    // The house zooms and fades; taps wait for it.
    app.Seconds(1);
    // One second into the zoom this tap must be swallowed. After 1.2 seconds more, 2.2 in all, the
    // picture has reached scale 2 and alpha 0.
    Tap();
    EXPECT_EQ(Line(), "Dialog1.1");
    app.Seconds(1.2);
    EXPECT_FLOAT_EQ(Picture("QuestFullScreenImage2")->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(Picture("QuestFullScreenImage2")->color.a, 0);
    EXPECT_NEAR(LayerAlpha(), game::DialogLayer::kAlpha, 1e-3);

    // This local type hides the fixture's Line method, which is why the loop below calls
    // this->Line().
    struct Line {
        int n;
        std::vector<std::pair<const char*, const char*>> states;
    };
    // The states are read right after each tap, while the pose has just begun; the scales and
    // colours are read after the 1.1 seconds it needs to finish.
    for (const Line& l :
         {Line{2, {{"Father", "FromDefaultToSpeak"}, {"Son", "FromDefaultToSilence"}}},
          Line{3, {{"Henry", "RightToLeft"}}},
          Line{4,
               {{"Father", "FromSpeakToSilence"},
                {"Son", "FromSilenceToSpeak"},
                {"Henry", "LeftToRightAndFinish"}}},
          Line{5, {{"Father", "FromSilenceToDefault"}, {"Son", "FromSpeakToDefault"}}}}) {
        Tap();
        SCOPED_TRACE(l.n);
        EXPECT_EQ(this->Line(), "Dialog1." + std::to_string(l.n));
        for (auto [who, state] : l.states)
            EXPECT_EQ(State(who), state) << who;
        app.Seconds(1.1);
        if (l.n == 2) {
            // The poses read: the speaker lit and larger, the listener small and dimmed.
            EXPECT_GT(Scale("Father"), 1);
            EXPECT_NEAR(Scale("Son"), game::kSilenceScale, 1e-3);
            auto* img = Person("Son")
                            ->transform()
                            ->Find("Image")
                            ->gameObject()
                            ->GetComponent<engine::ui::Image>();
            EXPECT_NEAR(img->color.r, 0.35f, 1e-3);
        }
    }
    // Henry walked off and is hidden.
    EXPECT_FALSE(Person("Henry")->activeSelf());
    // The dialog ends at Dialog1.5, and it takes one more tap past that last line to bring up the
    // start button.
    Tap();
    EXPECT_TRUE(hangar.startLevelButton->gameObject()->activeInHierarchy());
}

TEST_F(Story, LevelsTwoToFourSetTheirCastAndPictures) {
    struct Case {
        int level;
        std::vector<const char*> cast;
        // One more than the number of the last line, as the final tap closes the dialog: level 3
        // runs from Dialog3.0 to Dialog3.5 and needs 6.
        int lines;  // taps to the end of the dialog
    };
    for (const Case& c : {Case{2, {"Father"}, 2}, Case{3, {"Henry", "Unkle", "Son"}, 6},
                          Case{4, {"Unkle", "Son"}, 5}}) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        for (const char* who : c.cast)
            EXPECT_NE(Person(who), nullptr) << who;
        for (int i = 0; i < c.lines; ++i) {
            // The pictures begin to zoom when the second tap reaches Dialog3.2. Without this wait
            // the third tap would be swallowed and the loop would end one line short.
            if (c.level == 3 && i == 2) app.Seconds(2.2);  // home and newspaper zoom away
            Tap();
        }
        EXPECT_TRUE(hangar.startLevelButton->gameObject()->activeInHierarchy());
    }
}

TEST_F(Story, LevelThreeTradesHenryForTheUncleAndZoomsAwayTheNewspaper) {
    Open(3);
    // The uncle is in the cast from the start but hidden; the first tap sends Henry out and brings
    // him in.
    EXPECT_FALSE(Person("Unkle")->activeSelf());
    EXPECT_EQ(State("Son"), "FromDefaultToSilence");
    Tap();
    EXPECT_EQ(State("Henry"), "RightToLeftAndFinish");
    EXPECT_EQ(State("Unkle"), "LeftToRight");
    Tap();
    ASSERT_EQ(Line(), "Dialog3.2");
    Tap();
    EXPECT_EQ(Line(), "Dialog3.2");  // held while the pictures zoom
    app.Seconds(2.2);
    // The newspaper is a child object inside this holder, and the zoom scales that child, so the
    // scale is read from GetChild(0).
    engine::Transform* news =
        hangar.manager->QuestImageGroup->transform()->Find("QuestFullScreenImageAnimationObj");
    ASSERT_EQ(news->childCount(), 1);
    EXPECT_FLOAT_EQ(news->GetChild(0)->localScale().x, 2);
    EXPECT_FLOAT_EQ(Picture("QuestFullScreenImage2")->color.a, 0);
    Tap();
    Tap();
    EXPECT_EQ(State("Unkle"), "FromDefaultToSilence");
    EXPECT_EQ(State("Son"), "FromSilenceToSpeak");
}

TEST_F(Story, LevelFiveClearsTheJunkRollsTheEngineInAndGoesOnByItself) {
    Open(5);
    engine::Transform* angar = hangar.angar->transform();
    engine::Transform* trash = angar->Find("Trash");
    ASSERT_NE(trash, nullptr);
    engine::Transform* engine = angar->Find("Quest2");
    ASSERT_NE(engine, nullptr);
    // The engine waits 23 units back along z and has to end at 0, its place in the hangar.
    EXPECT_FLOAT_EQ(engine->localPosition().z, -23);
    Tap();
    Tap();
    ASSERT_EQ(Line(), "Dialog5.2");
    Tap();
    EXPECT_EQ(Line(), "Dialog5.2");  // held while the engine comes in
    // No tap is made here: the story must move to Dialog5.3 by itself within 9 seconds. The last
    // lambda reports the current line if it doesn't.
    ASSERT_TRUE(app.RunUntil([&] { return Line() == "Dialog5.3"; }, 9, [&] { return Line(); }));
    EXPECT_FALSE(trash->gameObject()->activeSelf());
    EXPECT_NEAR(engine->localPosition().z, 0, 1e-3);
    EXPECT_NEAR(hangar.manager->railObj->transform()->position().y, -2.3f, 1e-3);
    // Three taps lead from Dialog5.3 to Dialog5.6, the line at which Henry walks in.
    for (int n = 4; n <= 6; ++n)
        Tap();
    EXPECT_TRUE(Person("Henry")->activeSelf());
    EXPECT_EQ(State("Henry"), "LeftToRight");
}

// The boiler lesson through a stand-in card: the shop's cards come from the detail panel.
TEST_F(Story, TheBoilerLessonBuysThroughTheBigButtonAndGoesOnAfterTheRepair) {
    int bought = 0;
    engine::Ref<engine::ui::Button> cardButton;
    // Gives the button for the boiler alone and null for any other detail, so the lesson can't
    // attach to the wrong purchase.
    game::QuestLevel7::s_cardBuyButton = [&](engine::GameObject* card, const std::string& detail) {
        return detail == "Q2_Boiler" ? card->GetComponent<engine::ui::Button>() : nullptr;
    };
    GameMoney::GetInstance().level = 6;
    QuestManager::s_bStartScreeenShown = true;
    // Replaces the builder registered by the fixture, so that the card exists before the scene's
    // first frame. This is why the test repeats the steps of Open after it.
    engine::SceneManager::Register(QuestManager::kHangarScene, [&](engine::Scene& s) {
        hangar = game::BuildQuestScene(s);
        engine::GameObject* card = s.CreateObject("BoilerCard");
        card->tag = "DetailView";
        auto* b = card->AddComponent<engine::ui::Button>();
        // The click is merely counted and fits nothing, so the test has to report the repair
        // itself through OnDetailRepair.
        b->onClick.AddListener([&] { ++bought; });
        cardButton = b;
    });
    engine::SceneManager::LoadScene(QuestManager::kHangarScene);
    app.Frames(2);
    app.Seconds(1.3);
    ASSERT_TRUE(cardButton);
    // The card's own button is locked while the story talks, and is released at Dialog6.2, where
    // the purchase is due.
    EXPECT_FALSE(cardButton->interactable);
    Tap();
    Tap();
    ASSERT_EQ(Line(), "Dialog6.2");
    EXPECT_TRUE(cardButton->interactable);
    Tap();
    EXPECT_EQ(Line(), "Dialog6.2");  // held until the boiler is fitted
    // The big button has to pass its press on to the card's button, exactly once.
    app.Press("BuyDetailButton");
    EXPECT_EQ(bought, 1);
    // Reporting the boiler's repair ends the hold and hides the big button, but the line itself
    // moves on with the next tap.
    hangar.manager->OnDetailRepair("Q2_Boiler");
    EXPECT_FALSE(app.scene()
                     .Find("Canvas")
                     ->transform()
                     ->Find("BuyDetailButton")
                     ->gameObject()
                     ->activeSelf());
    Tap();
    EXPECT_EQ(Line(), "Dialog6.3");
    Tap();
    Tap();
    EXPECT_TRUE(hangar.startLevelButton->gameObject()->activeInHierarchy());
}

TEST_F(Story, TheRealShopsBoilerCardHoldsTheLesson) {
    Open(6);
    Tap();
    Tap();
    ASSERT_EQ(Line(), "Dialog6.2");
    // With the card hook left alone, a third tap that changes nothing shows that the lesson found
    // the shop's own card.
    Tap();
    EXPECT_EQ(Line(), "Dialog6.2");
    EXPECT_TRUE(app.scene()
                    .Find("Canvas")
                    ->transform()
                    ->Find("BuyDetailButton")
                    ->gameObject()
                    ->activeSelf());
}

// Return at the held line is a tap on the lesson's big buy button, over the dialog panel: the
// boiler is bought through its card, and the story goes on.
TEST_F(Story, ReturnBuysTheBoilerThroughTheLessonsBigButton) {
    Open(6);
    Tap();
    Tap();
    ASSERT_EQ(Line(), "Dialog6.2");
    app.backend->Key(engine::KeyCode::Return);
    app.Frames(3);
    // The progress is loaded again before it is read; the boiler must then be listed among the
    // fitted details of Quest2.
    game::QuestTrainInfo::Deserialize();
    const auto& fitted =
        game::QuestTrainInfo::questProgress->currentProgress["Quest2"].listOfDetail;
    EXPECT_NE(std::find(fitted.begin(), fitted.end(), "Q2_Boiler"), fitted.end());
    // The big button goes once the repair has played.
    ASSERT_TRUE(app.RunUntil([&] { return !app.scene().Find("Canvas/BuyDetailButton"); }, 10));
    // With the big button gone, the same key now reaches the dialog and advances the line.
    app.backend->Key(engine::KeyCode::Return);
    app.Frames(3);
    EXPECT_EQ(Line(), "Dialog6.3");
}

TEST_F(Story, WithoutABoilerCardTheLessonDoesNotHoldTheDialog) {
    // Set before Open, so the lesson finds no button from the start. It must then let Dialog6.2
    // pass, or the player would be stuck with nothing to buy.
    game::QuestLevel7::s_cardBuyButton = [](engine::GameObject*, const std::string&) {
        return static_cast<engine::ui::Button*>(nullptr);
    };
    Open(6);
    Tap();
    Tap();
    ASSERT_EQ(Line(), "Dialog6.2");
    Tap();
    EXPECT_EQ(Line(), "Dialog6.3");
    Tap();
    Tap();
    EXPECT_TRUE(hangar.startLevelButton->gameObject()->activeInHierarchy());
}

TEST_F(Story, WithALevelSaveNoCastIsMadeAndEveryLineIsSafe) {
    for (int level : {5, 6, 7}) {
        SCOPED_TRACE(level);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the scene loads.
        std::ofstream(engine::Application::DataFile("save_level.dat")) << "level";
        GameMoney::GetInstance().level = level;
        QuestManager::s_bStartScreeenShown = true;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
        app.Seconds(1.3);
        EXPECT_EQ(Layer()->childCount(), 0);
        // Calls the manager directly instead of tapping. Nine calls run past the last line even in
        // level 5, the longest story here, whose lines go from 0 to 8.
        for (int n = 1; n <= 9; ++n)
            hangar.manager->OnNextDialog();
        hangar.manager->OnDetailRepair("Q2_Wheels");
        app.Seconds(1.5);
        // Removed so that the save does not carry over into whatever runs next.
        std::remove(engine::Application::DataFile("save_level.dat").c_str());
    }
}

TEST_F(Story, LevelSevenSendsHenryAwayAtTheSecondLine) {
    Open(7);
    ASSERT_NE(Person("Henry"), nullptr);
    Tap();
    Tap();
    app.Seconds(1.2);
    // Null and not merely hidden: Henry's object is destroyed after he leaves, and the layer is
    // then switched off.
    EXPECT_EQ(Person("Henry"), nullptr);
    EXPECT_FALSE(Layer()->gameObject()->activeSelf());
}

TEST_F(Story, ALanguageChangeReshowsTheCurrentLine) {
    Open(5);
    Tap();
    const std::string english = hangar.manager->textDialog->text();
    Localization::GetInstance().SetLanguage("Russian");
    EXPECT_EQ(hangar.manager->textDialog->text(), Localization::GetInstance().Get("Dialog5.1"));
    // Guards the check above: if both languages had the same text, it would pass without the line
    // being shown again.
    EXPECT_NE(hangar.manager->textDialog->text(), english);
}

// Every line of every story in both languages fits the box whole, in at most two lines, at a
// readable size.
TEST_F(Story, EveryStoryLineFitsItsBoxInBothLanguages) {
    // Pairs of a level and its last line, inclusive. They give 35 names, and the two added below
    // make 37 for each language.
    const std::vector<std::pair<int, int>> levels = {{1, 5}, {2, 1}, {3, 5}, {4, 4},
                                                     {5, 8}, {6, 4}, {7, 1}};
    Open(12);
    engine::ui::Text* box = hangar.manager->textDialog.get();
    box->transform()->parent()->gameObject()->SetActive(true);
    for (const char* lang : {"English", "Russian"}) {
        Localization::GetInstance().SetLanguage(lang);
        std::vector<std::string> names = {"DialogAfterNewDetail.0", "DialogAfterFinish.0"};
        for (auto [level, last] : levels)
            for (int n = 0; n <= last; ++n)
                names.push_back("Dialog" + std::to_string(level) + "." + std::to_string(n));
        // Catches a line added to level 7 without the table being extended, which would go
        // unmeasured.
        EXPECT_FALSE(Localization::GetInstance().Has("Dialog7.2"));
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(lang) + " " + name);
            ASSERT_TRUE(Localization::GetInstance().Has(name));
            const std::string text = Localization::GetInstance().Get(name);
            // An entry with this text is a marker in the story and not a sentence to show, so its
            // size doesn't matter.
            if (text == "Animation") continue;
            box->SetText(text);
            const engine::ui::TextLayout& layout =
                box->UpdateLayout(box->rectTransform()->rect().size(), 1);
            EXPECT_GE(box->appliedFontSize(), 24);
            EXPECT_LE(layout.lines().size(), 2u);
            // Equal counts mean that no line was cut off by the height of the box.
            EXPECT_EQ(layout.visibleLines(), static_cast<int>(layout.lines().size()));
        }
    }
}

}  // namespace

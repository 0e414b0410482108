// The hangar's detail shop played headless through real taps: which cards can be bought, a
// purchase from the tap to the end of the repair, the cards that stay disabled, the last detail
// of a locomotive, the money texts in both languages.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hangar/camera_rotate_controller.h"
#include "hangar/detail_manager.h"
#include "hangar/detail_script.h"
#include "hangar/repair_animation.h"
#include "platform/analytics/analytics.h"
#include "progress/sound_manager.h"
#include "scenes/quest_scene.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

using engine::Vector2;
using game::DetailManager;
using game::DetailScript;
using game::GameMoney;
using game::QuestManager;
using game::QuestTrainInfo;

// No-break space. Balances put it before the last three digits, where prices use a comma: $151 and
// 000 against $120,000.
constexpr const char* kNbsp = "\u00A0";

// Arrive sets the money, level and fitted details and then loads the hangar; the other helpers
// read or tap whatever scene was loaded last. Member order matters: statics is declared first, so
// it is constructed before the application and destroyed after it.
class DetailShop : public ::testing::Test {
  protected:
    DetailShop() {
        engine::ui::EventSystem::InstallInputHook();
        game::RegisterQuestScenePrefabs();
        // Runs on every load of the hangar and overwrites the handles, so after a second Arrive
        // they point into the new scene. Pointers to cards taken before that must not be used
        // again.
        engine::SceneManager::Register(QuestManager::kHangarScene, [this](engine::Scene& s) {
            hangar = game::BuildQuestScene(s);
        });
        engine::SceneManager::Register(QuestManager::kLevelScene, [](engine::Scene&) {});
        game::Analytics::Install(events);
    }
    // The sink is installed globally and would otherwise outlive the test that reads it.
    ~DetailShop() override { game::Analytics::Install(nullptr); }

    // The hangar at level 8 (three cards offered on arrival) with this money and these details
    // of Quest2 fitted, from the shop catalogue.
    void Arrive(int32_t money, std::vector<std::string> fitted = {"Q2_Boiler"}) {
        QuestTrainInfo::s_catalogue = hangar_testing::TestCatalogue("shop.json");
        game::QuestProgress p;
        p.currentProgress["Quest2"].listOfDetail = std::move(fitted);
        QuestTrainInfo::questProgress = p;
        // Progress, money and level are all in place before the load, because the cards offered
        // and their enabled state are checked right after arrival.
        QuestTrainInfo::Serialize();
        GameMoney& gm = GameMoney::GetInstance();
        gm.money = money;
        gm.level = 8;
        // Skips the start panel. The fresh-profile test does not set this and has to press the
        // panel's button instead.
        QuestManager::s_bStartScreeenShown = true;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
        app.Seconds(1.3);
    }
    DetailManager& shop() { return *hangar.shop; }
    // Index 0 is the top card. After a purchase the cards move up, so the same index can mean
    // another detail.
    DetailScript* Offered(size_t i) { return shop().listDetailsUnrepaired.at(i).get(); }
    std::vector<std::string> OfferedNames() {
        std::vector<std::string> names;
        for (auto& c : shop().listDetailsUnrepaired)
            names.push_back(c->trainPart.Name);
        return names;
    }
    // Taps the centre of the button through the backend, so a disabled button gets the same input
    // as an enabled one and has to refuse it itself.
    void Buy(DetailScript* card) {
        app.backend->Tap(
            card->buyButton->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        app.Frames(3);
    }
    // The two signs of a disabled card must agree: a button that can be pressed under a visible
    // disable panel counts as not buyable.
    bool Buyable(DetailScript* c) {
        return c->buyButton->interactable && !c->disablePanel->activeSelf();
    }
    // A hidden panel reads as an empty string, whatever text it still holds.
    std::string BottomText() {
        return shop().bottomPanel->activeSelf() ? shop().textWithMoney->text() : "";
    }

    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    game::QuestScene hangar;
    std::shared_ptr<game::RecordingAnalyticsSink> events =
        std::make_shared<game::RecordingAnalyticsSink>();
};

TEST_F(DetailShop, ACardCanBeBoughtOnlyWhenOneHundredAndFiftyStayInHand) {
    struct Row {
        int32_t money;
        std::vector<bool> buyable;  // Q2_Wheels 250, Q2_Cab 250, Q2_Chimney 120
    };
    // Each card is judged alone, by what would be left after buying it: 400 - 250 = 150 is enough,
    // 399 - 250 = 149 is not. For the chimney the edge is 270 - 120 = 150 against 269 - 120 = 149.
    const Row rows[] = {
        {400, {true, true, true}},
        {399, {false, false, true}},
        {270, {false, false, true}},
        {269, {false, false, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.money);
        Arrive(r.money);
        ASSERT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Wheels", "Q2_Cab", "Q2_Chimney"}));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Buyable(Offered(i)), r.buyable[i]) << i;
        // A tap on a disabled card buys nothing.
        if (!r.buyable[0]) {
            // The first row is left out because its first card is enabled and the tap would really
            // buy it.
            Buy(Offered(0));
            EXPECT_EQ(GameMoney::GetInstance().money, r.money);
            EXPECT_EQ(OfferedNames().size(), 3u);
        }
    }
}

TEST_F(DetailShop, AFreeDetailIsBuyableWithNoMoneyAndOpensNoMoneyPanel) {
    // 150 is exactly the sum that must stay in hand, so nothing with a price can be bought and
    // only the free boiler is enabled.
    Arrive(150, {});
    ASSERT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Boiler", "Q2_Wheels", "Q2_Cab"}));
    DetailScript* boiler = Offered(0);
    EXPECT_TRUE(Buyable(boiler));
    EXPECT_EQ(boiler->textDetail->text(), game::Localization::GetInstance().Get("Q2_Boiler"));
    EXPECT_EQ(boiler->buyButton->transform()
                  ->Find("Text")
                  ->gameObject()
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              game::Localization::GetInstance().Get("BuyForFree"));
    Buy(boiler);
    EXPECT_EQ(GameMoney::GetInstance().money, 150);
    EXPECT_TRUE(QuestTrainInfo::questProgress->currentProgress["Quest2"].Has("Q2_Boiler"));
    EXPECT_FALSE(Buyable(Offered(0)));  // Q2_Wheels at 150

    // The cards still offered have prices that 150 cannot cover, which is when the money panel
    // shows.
    EXPECT_FALSE(BottomText().empty());

    // A free detail alone opens no money panel.
    Arrive(150, {"Q2_Wheels", "Q2_Cab", "Q2_Chimney"});
    ASSERT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Boiler"}));
    EXPECT_TRUE(Buyable(Offered(0)));
    EXPECT_EQ(BottomText(), "");
}

TEST_F(DetailShop, APurchaseTakesTheMoneyRecordsTheDetailAndRepairsItOnTheModel) {
    Arrive(1000);
    // Set after Arrive, with 1000 still to earn. The price comes off both numbers, 2000 - 250 =
    // 1750 and 1000 - 250 = 750, so the distance is still 1000.
    GameMoney::GetInstance().goal_money = 2000;  // a level in progress keeps its distance
    engine::AudioSource* sound = game::SoundManager::s_SoundManager->audSourceSound.get();
    ASSERT_FALSE(sound->isPlaying());
    game::CameraRotateController* cam = hangar.camera;
    // Two full turns and 5 degrees. The return to the default position has to start from 5, or the
    // camera would unwind both turns.
    cam->x = 725;

    DetailScript* cab = Offered(1);
    // Taken before the tap, so the three frames inside Buy are part of the 1.8 s and 4.2 s
    // measured below.
    const double tapped = engine::Time::time;
    Buy(cab);
    GameMoney& gm = GameMoney::GetInstance();
    EXPECT_EQ(gm.money, 750);
    EXPECT_EQ(gm.goal_money, 1750);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(cam->bMoveToDefaultPos);
    EXPECT_NEAR(cam->StartPos.x, 5, 1e-3);

    // On disk: the money and the detail (the record is read again; gm is gone).
    GameMoney::Clear();
    EXPECT_EQ(GameMoney::GetInstance().money, 750);
    // Dropped first, so that the detail found afterwards can only come from the saved copy.
    QuestTrainInfo::questProgress.reset();
    QuestTrainInfo::Deserialize();
    EXPECT_TRUE(QuestTrainInfo::questProgress->currentProgress["Quest2"].Has("Q2_Cab"));

    // Exactly one event: arriving in the hangar reports nothing to this sink, and the purchase
    // reports once.
    ASSERT_EQ(events->events.size(), 1u);
    const game::AnalyticsEvent& e = events->events[0];
    EXPECT_EQ(e.name, "item_acquired");
    // Numbers and texts are both returned as text, and an absent parameter gives a marker, so the
    // comparison fails with a readable message.
    auto param = [&](const std::string& n) {
        for (auto& p : e.params)
            if (p.name == n) return p.isNumber ? std::to_string(p.number) : p.text;
        return std::string("<none>");
    };
    EXPECT_EQ(param("currency"), "soft");
    EXPECT_EQ(param("context"), "store");
    EXPECT_EQ(param("amount"), "250");
    EXPECT_EQ(param("item_id"), "Q2_Cab");
    // The balance after the purchase, 1000 - 250, not the one before it.
    EXPECT_EQ(param("balance"), "750");
    EXPECT_EQ(param("item_type"), "Quest2");
    EXPECT_EQ(param("level"), "8");

    // The card below moves up into the bought one's place; the fitted list grows at its top.
    app.Seconds(1.1);
    EXPECT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Wheels", "Q2_Chimney"}));
    // Cards are 105 apart, starting at -5, so the second is at -110 and a list of two is 2 * 105 =
    // 210 high.
    EXPECT_FLOAT_EQ(Offered(0)->rt->anchoredPosition.y, -5);
    EXPECT_FLOAT_EQ(Offered(1)->rt->anchoredPosition.y, -110);
    EXPECT_FLOAT_EQ(shop().contentPlaceUnrepaired->sizeDelta.y, 210);
    EXPECT_FLOAT_EQ(shop().contentPlaceRepaired->sizeDelta.y, 210);
    ASSERT_EQ(shop().listDetailsRepaired.size(), 2u);
    // The bought card is the same object, moved from one list to the other, so the pointer taken
    // before the purchase still serves.
    EXPECT_EQ(cab->transform()->parent()->gameObject()->name, "Content");
    EXPECT_EQ(cab->transform()->parent()->parent()->parent()->gameObject()->name, "ScrollRepaired");
    EXPECT_FLOAT_EQ(cab->rt->anchoredPosition.y, -5);
    // The fitted list runs opposite to the screen: entry 0 is the older boiler, pushed down to the
    // second place by the newer cab.
    EXPECT_FLOAT_EQ(shop().listDetailsRepaired[0]->rt->anchoredPosition.y, -110);
    // Nothing else can be bought until the repair ends.
    EXPECT_FALSE(Offered(0)->buyButton->interactable);
    Buy(Offered(0));
    EXPECT_EQ(GameMoney::GetInstance().money, 750);

    // The repair starts 1.8 s after the tap; the hangar's pause holds everything.
    auto* repair = app.scene().Find("Angar/Quest2/Q2_Cab")->GetComponent<game::RepairAnimation>();
    ASSERT_TRUE(app.RunUntil([&] { return repair->playing(); }, 2));
    EXPECT_NEAR(engine::Time::time - tapped, 1.8, 0.1);
    engine::Time::timeScale = 0;
    // Five seconds is longer than the whole repair, so any step that ignored the time scale would
    // have finished by now.
    app.Seconds(5);
    EXPECT_TRUE(repair->playing());
    EXPECT_TRUE(cam->bMoveToDefaultPos);
    engine::Time::timeScale = 1;
    ASSERT_TRUE(app.RunUntil([&] { return !cam->bMoveToDefaultPos; }, 3));
    // Game time did not advance during the pause, so those five seconds are not in the 4.2.
    EXPECT_NEAR(engine::Time::time - tapped, 4.2, 0.1);
    EXPECT_FALSE(cam->bAlreadyMovedToDefaultPos);
    EXPECT_NEAR(cam->x, cam->defaultPos.x, 1e-3);
    engine::Transform* detail = repair->transform();
    EXPECT_TRUE(detail->Find("good")->gameObject()->activeSelf());
    EXPECT_FALSE(detail->Find("bad")->gameObject()->activeSelf());
    EXPECT_NEAR(detail->Find("good")->localScale().x, 1, 1e-3);
    // The hangar offered the next card (none left here) and the others are buyable again.
    EXPECT_TRUE(Offered(0)->buyButton->interactable);
    EXPECT_EQ(OfferedNames().size(), 2u);
}

TEST_F(DetailShop, ACardMadeUnaffordableByAPurchaseStaysDisabledAfterTheRepair) {
    Arrive(520);
    ASSERT_TRUE(Buyable(Offered(1)));
    Buy(Offered(0));  // 270 left: Q2_Cab (250) would leave 20
    EXPECT_EQ(GameMoney::GetInstance().money, 270);
    // Longer than the 4.2 s a repair takes. When the cards are released, each must be checked
    // against the money again: 270 - 250 = 20 keeps the cab disabled, 270 - 120 = 150 enables the
    // chimney.
    app.Seconds(4.5);
    ASSERT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Cab", "Q2_Chimney"}));
    EXPECT_FALSE(Buyable(Offered(0)));
    EXPECT_TRUE(Buyable(Offered(1)));
    Buy(Offered(0));
    EXPECT_EQ(GameMoney::GetInstance().money, 270);
    EXPECT_FALSE(hangar.camera->bMoveToDefaultPos);
}

TEST_F(DetailShop, AMissingModelDetailStillEndsTheRepair) {
    Arrive(1000);
    // With the model's part gone there is no animation whose end could release the shop. The
    // camera flag and the cards must still be freed, or nothing could be bought again.
    app.scene().Destroy(app.scene().Find("Angar/Quest2/Q2_Wheels"));
    Buy(Offered(0));
    app.Seconds(4.5);
    EXPECT_FALSE(hangar.camera->bMoveToDefaultPos);
    EXPECT_TRUE(Buyable(Offered(0)));
}

TEST_F(DetailShop, PricesAndBalancesInBothLanguages) {
    EXPECT_EQ(DetailManager::FormatPrice(120), "$120,000");
    EXPECT_EQ(DetailManager::FormatPrice(1), "$1,000");
    EXPECT_EQ(DetailManager::FormatPrice(999999), "$999,999,000");
    // Beyond 32 bits once multiplied.
    EXPECT_EQ(DetailManager::FormatPrice(2147483647), "$2,147,483,647,000");
    EXPECT_EQ(DetailManager::FormatBalance(151), std::string("$151") + kNbsp + "000");

    Arrive(151);
    const auto& l = game::Localization::GetInstance();
    // Three lines: all the money, the part that may be spent (151 - 150 = 1, in green), and the
    // reason why some cards are disabled.
    EXPECT_EQ(BottomText(), l.Get("MoneyAll") + " - $151" + kNbsp + "000\n" +
                                l.Get("MoneyAvailiable") + " - <size=40><color=green>$1" + kNbsp +
                                "000</color></size>\n" + l.Get("MoneyNotFullReason"));
    EXPECT_EQ(Offered(0)->textDetail->text(), l.Get("Q2_Wheels") + " - $250,000");
    ASSERT_TRUE(l.Has("MoneyAll"));

    // The hangar stays open during the switch, so the texts already on screen have to change. The
    // reference l is to the same object and gives the new language from here on.
    ASSERT_TRUE(game::Localization::GetInstance().SetLanguage("Russian"));
    EXPECT_EQ(Offered(0)->textDetail->text(), l.Get("Q2_Wheels") + " - $250,000");
    // Without this, a missing translation that fell back to English would pass the comparison
    // above.
    EXPECT_NE(l.Get("Q2_Wheels"), "Wheels");
    EXPECT_EQ(BottomText().substr(0, l.Get("MoneyAll").size()), l.Get("MoneyAll"));
    EXPECT_NE(l.Get("MoneyAll"), "Money in the till");
    // With exactly 150 nothing may be spent: the amount turns red and is a bare $0, without the
    // three zeros added.
    EXPECT_NE(DetailManager::MoneyText(150).find(" - <size=40><color=red>$0</color></size>"),
              std::string::npos);
}

TEST_F(DetailShop, TheLastDetailGivesTheMedalAndTheNextLocomotiveIsOffered) {
    // A minimal medal, a root with one picture, which is enough to count what is placed on the
    // canvas.
    engine::Resources::RegisterPrefab("Medals/MedalPrefab", [](engine::Scene& s) {
        engine::ui::RectTransform* root =
            engine::ui::CreateRect(s, "MedalPrefab", nullptr, engine::Vector2(200));
        engine::ui::CreateImage(s, "Medal", root->transform(), engine::Vector2(200));
        return root->gameObject();
    });
    Arrive(1000, {"Q2_Boiler", "Q2_Wheels", "Q2_Cab"});
    ASSERT_EQ(OfferedNames(), (std::vector<std::string>{"Q2_Chimney"}));
    Buy(Offered(0));
    app.Seconds(4.5);
    EXPECT_TRUE(QuestTrainInfo::questProgress->currentProgress["Quest2"].isFinished);
    ASSERT_TRUE(hangar.manager->medalAnimation);
    // Finishing the locomotive clears its fitted cards as well, leaving both lists empty of
    // Quest2.
    EXPECT_TRUE(shop().listDetailsRepaired.empty());
    app.Seconds(2.5);
    EXPECT_EQ(app.scene().Find("Canvas/MedalPlacement")->transform()->childCount(), 1);
    // The next visit of this run shows Quest3 and offers its details.
    QuestManager::s_szObjectName.clear();
    engine::SceneManager::LoadScene(QuestManager::kHangarScene);
    app.Frames(2);
    EXPECT_EQ(QuestManager::s_szObjectName, "Quest3");
    EXPECT_EQ(OfferedNames(), (std::vector<std::string>{"Q3_Boiler", "Q3_Wheels"}));
}

}  // namespace

namespace {

// A new player with money from the levels restores the first locomotive card by card.
TEST_F(DetailShop, AFreshProfileRestoresQuest2CardByCardAndEarnsItsMedal) {
    GameMoney& gm = GameMoney::GetInstance();
    gm.money = 1500;
    gm.level = 8;
    // Arrive is not used here: no progress is preset, and the start panel is passed by a press.
    // The reference gm is read again at the end, so GameMoney must not be cleared in between.
    GameMoney::SaveFile();
    engine::SceneManager::LoadScene(QuestManager::kHangarScene);
    app.Frames(2);
    app.Press("Canvas/StartPanel/ButtonStartGame");
    app.Seconds(2.5);
    std::vector<std::string> bought;
    while (!hangar.manager->medalAnimation) {
        // Bounds the loop: if the medal never came, the test would fail at the tenth purchase
        // instead of running on.
        ASSERT_LT(bought.size(), 10u);
        ASSERT_FALSE(shop().listDetailsUnrepaired.empty());
        // Always taking the top card makes the order of purchase the order in which the shop
        // offers details, which is compared with the catalogue below.
        DetailScript* card = Offered(0);
        ASSERT_TRUE(Buyable(card)) << card->trainPart.Name;
        bought.push_back(card->trainPart.Name);
        Buy(card);
        app.Seconds(4.5);
    }
    const QuestTrainInfo::Train* quest2 = QuestTrainInfo::FindTrain("Quest2");
    ASSERT_NE(quest2, nullptr);
    std::vector<std::string> all;
    for (const auto& p : quest2->parts)
        all.push_back(p.Name);
    // Equal lists mean that every part was offered once, in catalogue order, with none skipped or
    // repeated.
    EXPECT_EQ(bought, all);
    EXPECT_EQ(gm.money, 1500 - 800);
    EXPECT_TRUE(QuestTrainInfo::questProgress->currentProgress["Quest2"].isFinished);
    // The medal, with its picture, in the middle of the screen.
    engine::GameObject* medal = hangar.manager->medalAnimation.get();
    EXPECT_EQ(medal->transform()->parent()->gameObject()->name, "MedalPlacement");
    auto* face = medal->transform()->Find("Medal")->gameObject()->GetComponent<engine::ui::Image>();
    ASSERT_NE(face->sprite, nullptr);
    // Compares the objects, not their contents: the medal must show the very sprite that the
    // resource cache hands out for Quest2.
    EXPECT_EQ(face->sprite.get(), engine::Resources::Load<engine::Sprite>("Medals/Quest2").get());
    // Every detail of the model restored.
    for (const auto& name : all) {
        engine::Transform* d = app.scene().Find("Angar/Quest2/" + name)->transform();
        // A detail's restored look is its "good" child or, where it has none, its "Add" child;
        // whichever is found must be showing.
        engine::Transform* good = d->Find("good") ? d->Find("good") : d->Find("Add");
        EXPECT_TRUE(good->gameObject()->activeSelf()) << name;
    }
}

}  // namespace

namespace {

// In the hangar a drag on the shop's list scrolls it and leaves the camera alone; a drag over
// the workshop (under the dialog panel, which takes taps on the whole screen) turns it.
TEST_F(DetailShop, ADragOnTheListNeverTurnsTheCameraButOneOverTheWorkshopDoes) {
    Arrive(1000);
    game::CameraRotateController* cam = hangar.camera;
    const float yaw = cam->x;
    const Vector2 card = Offered(0)->rt->worldRect().center();
    // Starts on a card and moves mostly sideways, the direction that would turn the camera, so an
    // unchanged yaw shows that the list kept the drag.
    app.backend->Drag({card, card + Vector2(-30, 0), card + Vector2(-120, -20)});
    app.Frames(4);
    EXPECT_FLOAT_EQ(cam->x, yaw);
    app.backend->Drag({{400, 300}, {370, 300}, {280, 300}});
    app.Frames(4);
    // Only the second move turns the camera: 370 to 280 is 90 pixels. The first 30 pixels go into
    // starting the drag, so the full 120 would be wrong here.
    EXPECT_NEAR(cam->x, yaw - 90 * cam->xSpeedTouch * cam->distance, 1e-3);
}

}  // namespace

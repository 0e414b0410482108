/*
 * Plays a campaign level from the data in setup. A fresh start lays the pieces, sets money and
 * goal and requests the first train; a restored one skips that. Both then install the level's
 * hooks, remake features such as blocked pieces and tunnels, and may schedule city growth.
 * OnFresh, OnEveryStart and GrowCities are called at fixed points for what the data does not
 * cover, and the remaining methods are helpers for adding cities, handing out pieces, showing
 * dialogs and ending the level.
 */
#include "levels/campaign_level.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "level/i_carriage_getter.h"
#include "level/i_train_color_setupper.h"
#include "level/i_train_setupper.h"
#include "level/i_train_type_getter.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "levels/level_dialog_request.h"
#include "prefabs/level_feature_prefabs.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "track/button_script.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/i_rail_drag_notification.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/i_train_notification.h"
#include "trains/list_of_trains.h"

namespace game {

// The order matters: FreshStart stores the allowances before the rail buttons initialise their
// restrictions, and it runs before InstallHooks, so the hooks are not yet set by this level while
// its first pieces are laid. The goal and year texts are refreshed after OnEveryStart, so they
// show what it changed.
void CampaignLevel::OnLevelStart(startup& s) {
    if (!s.bHasSave) FreshStart(s);
    InstallHooks(s);
    for (const char* name : setup.hidden)
        if (engine::GameObject* g = scene()->Find(name)) g->SetActive(false);
    if (setup.allowances) {
        for (engine::GameObject* g : scene()->FindGameObjectsWithTag("RailButton"))
            if (auto* b = g->GetComponent<ButtonScript>()) b->InitRestriction();
    }
    RemakeFixedFeatures(s);
    OnEveryStart(s);
    s.UpdateGoalAndYearView();
    // A negative cityBound means no growth timer at all. Otherwise the first check comes after
    // seconds_by_year, and growWhateverCount schedules it even when the cities already outnumber
    // the bound.
    if (setup.cityBound >= 0 &&
        (setup.growWhateverCount || ListOfCities::maxExistingCity <= setup.cityBound))
        ScheduleAppendCity(static_cast<float>(GameMoney::seconds_by_year));
}

void CampaignLevel::FreshStart(startup& s) {
    // List order counts: AppendNewCity creates the next city in turn, so swapping two City entries
    // swaps which city stands where.
    for (const Piece& p : setup.placement) {
        const CitySpot& c = p.at;
        switch (p.kind) {
            case Piece::Kind::City:
                s.AppendNewCity(c.bLeft, c.bIsQuarter, c.rotation, c.x, c.z);
                break;
            case Piece::Kind::Rail:
                s.AppendRail(c.x, c.z, c.rotation, c.bIsQuarter, ListOfRails::TypeOfRails::rail);
                break;
            case Piece::Kind::Bridge:
                s.AppendRail(c.x, c.z, c.rotation, c.bIsQuarter, ListOfRails::TypeOfRails::bridge);
                break;
        }
    }
    GameMoney& gm = GameMoney::GetInstance();
    gm.SetInitYear(1800);
    // A negative initMoney leaves the starting money as it is.
    if (setup.initMoney >= 0) gm.SetInitMoney(setup.initMoney);
    const Goal& g = setup.goal;
    // The goal kinds differ in which argument carries the amount; the other targets get -1.
    // Counter goals go through SetGoal2 and set their parameter to 0 first, so progress starts
    // from nothing.
    switch (g.kind) {
        case Goal::Kind::Money:
            gm.SetGoal(g.amount, -1, -1, 0, g.overYear);
            break;
        case Goal::Kind::Trains:
            gm.SetGoal(-1, g.amount, -1, 0, g.overYear);
            break;
        case Goal::Kind::Counter:
            gm.InitParameter1(0);
            gm.SetGoal2(-1, -1, -1, g.amount, 0, g.overYear);
            break;
    }
    if (setup.allowances)
        gm.rails_build_restrictions =
            std::vector<int32_t>(setup.allowances->begin(), setup.allowances->end());
    WindDepartureClock(s);
    // Comes after the placement loop, since the train needs its city to exist. The request goes
    // through the usual countdown rather than sending the train at once.
    if (setup.firstFromRed) s.AddTaskToSpawnTrain(ColorOfTrain::Red);
    // Runs after the money, goal and first departure are set, so a level can still adjust them
    // here.
    OnFresh(s);
    if (setup.intro) LevelDialog(1.5f, setup.intro, "");
}

// Each hook is found by asking whether this level object also implements the interface. One it
// does not implement is left as it was, not cleared. Runs on restored levels too, and the two
// flags at the end are overwritten on every start.
void CampaignLevel::InstallHooks(startup& s) {
    if (auto* h = dynamic_cast<ITrainNotification*>(this))
        ListOfTrains::GetInstance()->SetTrainNotification(h);
    if (auto* h = dynamic_cast<ICarriageGetter*>(this)) s.carriagegetter = h;
    if (auto* h = dynamic_cast<ITrainSetupper*>(this)) s.SetTrainSetupper(h);
    if (auto* h = dynamic_cast<ITrainColorSetupper*>(this)) s.trainColorSetupper = h;
    if (auto* h = dynamic_cast<ITrainTypeGetter*>(this)) s.trainTypeGetter = h;
    if (auto* h = dynamic_cast<IAdditionalCheckRailsBuildLevel*>(this))
        ListOfRails::GetInstance()->SetAdditionalCheckRailsBuildLevel(h);
    if (auto* h = dynamic_cast<IRailDragNotification*>(this))
        ListOfRails::GetInstance()->SetDragNotification(h);
    s.bAllowMulticolorTrains = setup.expresses;
    s.bNeedAppendTrainWhenEmptyField = setup.refill;
}

void CampaignLevel::RemakeFixedFeatures(startup& /*s*/) {
    ListOfRails* rails = ListOfRails::GetInstance();
    // Pieces are found by cell, rotation and shape; an entry with no such piece on the field is
    // skipped.
    for (const Piece& p : setup.blocked)
        if (Rail* r = rails->GetRail(p.at.x, p.at.z, p.at.rotation, p.at.bIsQuarter))
            r->BlockRailRemove();
    // Stays below the blocking loop, because a level without tunnels leaves here.
    if (setup.tunnels.empty() || !engine::Resources::HasPrefab(kTunnelPrefab)) return;
    const engine::Prefab tunnel = engine::Resources::LoadPrefab(kTunnelPrefab);
    for (const Tunnel& t : setup.tunnels)
        scene()->Instantiate(tunnel, engine::Vector3(t.x, kTunnelY, t.z),
                             engine::Euler(0, t.yaw, 0));
}

// Decides on the next check, 10 seconds later, from the city count before growing. With a bound of
// 3 and three cities, one more check follows even if this call adds the fourth. Growth itself is
// attempted on every call while the startup reference holds.
void CampaignLevel::AppendCity() {
    if (ListOfCities::maxExistingCity <= setup.cityBound) ScheduleAppendCity(10);
    if (startup* s = st.get()) GrowCities(*s);
}

int32_t CampaignLevel::Year() {
    return GameMoney::GetInstance().year;
}

int32_t CampaignLevel::CityCount() {
    return ListOfCities::maxExistingCity;
}

int32_t CampaignLevel::Delivered() {
    return GameMoney::GetInstance().GetTrainsFromBegLevel();
}

// AppendNewCity returns nothing and may refuse, for instance when six cities exist, so success is
// read from the change in the city count.
bool CampaignLevel::AddCity(startup& s, const CitySpot& c) {
    const int32_t before = ListOfCities::maxExistingCity;
    s.AppendNewCity(c.bLeft, c.bIsQuarter, c.rotation, c.x, c.z);
    return ListOfCities::maxExistingCity > before;
}

bool CampaignLevel::AddPair(startup& s, const CitySpot& a, const CitySpot& b) {
    // Both calls are made before the results are combined; joining them directly with || would
    // skip the second city whenever the first succeeded.
    const bool first = AddCity(s, a);
    const bool second = AddCity(s, b);
    return first || second;
}

// Acts on the first rule that is due and ignores the rest. A rule with maxCities 3 and after 1810
// is due from 1811 while there are at most three cities. True means a rule was due, not that a
// city was built: if the placement fails nothing is announced, and the unchanged count leaves the
// rule due for the next call.
bool CampaignLevel::GrowByYear(startup& s, std::span<const YearCity> rules, const char* character) {
    const int32_t n = CityCount();
    const int32_t year = Year();
    for (const YearCity& r : rules) {
        if (n > r.maxCities || year <= r.after) continue;
        if (AddCity(s, r.city)) AnnounceCity(character, r.colour, r.place);
        return true;
    }
    return false;
}

void CampaignLevel::LevelDialog(float timeout, const char* character, const char* prefix) {
    LevelDialogRequest r;
    r.timeout = timeout;
    r.character = character;
    r.level = setup.level;
    r.prefix = prefix;
    LevelDialogs::Request(gameObject(), r);
}

// Changes every button with this shape and rotation, passing the same count to the displayed and
// the real restriction so the two stay in step.
void CampaignLevel::GivePieces(bool isQuarter, int32_t rotation, int32_t count) {
    for (engine::GameObject* g : scene()->FindGameObjectsWithTag("RailButton")) {
        auto* b = g->GetComponent<ButtonScript>();
        if (!b || b->isQuarter != isQuarter || b->rotation != rotation) continue;
        b->ChangeVisualRestriction(count);
        b->ChangeRealRestriction(count);
    }
}

void CampaignLevel::GiveBackPiece(bool isQuarter, int32_t rotation) {
    for (engine::GameObject* g : scene()->FindGameObjectsWithTag("RailButton")) {
        auto* b = g->GetComponent<ButtonScript>();
        if (!b || b->isQuarter != isQuarter || b->rotation != rotation) continue;
        b->ChangeVisualRestriction(1);
        b->ChangeRealRestriction(1);
        // Stops at the first match, unlike GivePieces, so one returned piece is credited to a
        // single button.
        return;
    }
}

void CampaignLevel::ShowGoalVariant(int32_t goalNum) {
    engine::GameObject* g = scene()->Find("TextGoal");
    if (!g) return;
    if (auto* view = g->GetComponent<GameGoalView>()) {
        view->goalNum = goalNum;
        view->UpdateGoalText();
    }
}

// Counts carriages, not distinct models: a train of 4, 4, 7 checked against model 4 gives 2. A
// null list gives 0.
int32_t CampaignLevel::CountModels(const std::vector<int32_t>* listOfTypeCarriages,
                                   std::span<const int32_t> models) {
    if (!listOfTypeCarriages) return 0;
    return static_cast<int32_t>(std::count_if(
        listOfTypeCarriages->begin(), listOfTypeCarriages->end(),
        [&](int32_t m) { return std::find(models.begin(), models.end(), m) != models.end(); }));
}

namespace {
// Looked up on each call and null when the camera or its outcome component is absent; Win and Lose
// then do nothing.
ILevelOutcome* Outcome() {
    engine::GameObject* cam = engine::Find("Main Camera");
    return cam ? cam->GetComponent<ILevelOutcome>() : nullptr;
}
}  // namespace

void CampaignLevel::Win() {
    if (ILevelOutcome* o = Outcome()) o->ToNextLevel(true);
}

void CampaignLevel::Lose(const char* phrase) {
    if (ILevelOutcome* o = Outcome()) o->ToGameOver(phrase, false);
}

}  // namespace game

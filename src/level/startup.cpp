/*
 * Runs a level from start to quit: it restores or begins the level, founds cities, sends trains
 * from them, and puts saved trains and crash sites back into the scene. A departure request starts
 * a city's countdown, leaves at once through AppendTrain, or is counted as waiting until Update
 * finds the city free. These paths agree through the shared city records, whose blockedCity,
 * countTrains and isShowingTime tell what a city can do now. A city record enters the registry
 * only after its house and pieces have been set up, and trains are sent only from registered
 * cities.
 */
#include "level/startup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/data_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "hangar/quest_manager.h"
#include "level/station.h"
#include "levels/level_manager_version0.h"
#include "platform/analytics/analytics.h"
#include "prefabs/station_prefabs.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "progress/game_time_view.h"
#include "progress/google_play_manager.h"
#include "progress/sound_manager.h"
#include "track/drag2.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "track/terrain_generator.h"
#include "trains/carriage_script.h"
#include "trains/crash_info.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "trains/rail_code.h"
#include "tutorials/tutorial_multicolor_express.h"
#include "tutorials/tutorial_rail_destroyer.h"
#include "tutorials/tutorial_speed_up.h"

namespace game {

namespace {

constexpr float kRailY = 0.08890057f;
constexpr float kCarriageSpacing = 7.95f;
constexpr float kHouseY = 2.2f;
constexpr float kHouseMaxX = 175;
// Trees keep this far from a station house (about 10 x 8).
constexpr float kHouseTreeClearance = 9;
// Also the highest colour that stands for a city, so loops and range checks over city colours use
// it too.
constexpr int kMaxCities = 6;
// Enough draws to find a free place whenever one exists; the endless level never fills the
// edges this far.
constexpr int kMaxCityPlaceDraws = 1000;

bool IsCityColor(ColorOfTrain c) {
    const int i = static_cast<int>(c);
    return i >= 1 && i <= kMaxCities;
}
// Colours index listOfBisyTrains directly, which leaves its entry 0 unused. StationsColor2 begins
// with colour 1 instead, hence the - 1 in ColorMaterial.
size_t Index(ColorOfTrain c) {
    return static_cast<size_t>(c);
}
ListOfCities* Cities() {
    return ListOfCities::GetInstance();
}
// Null both for a missing city and for a city whose house was not made, so callers must test the
// result.
Station* StationOf(ColorOfTrain c) {
    ListOfCities::CityInfo* ci = Cities()->GetCity(c);
    return ci ? ci->station.get() : nullptr;
}
engine::Quaternion CrashRotation() {
    return engine::Euler(-90, 0, 0);
}

}  // namespace

// ---- level start ----

void startup::Start() {
    // The hangar shows the locomotive being restored again after a level.
    QuestManager::s_szObjectName.clear();
    Rail::InitStaticMaterial();
    GameMoney& gm = GameMoney::GetInstance();
    // A brand-new profile has no start money recorded yet (the hangar records it between
    // levels): without this, its first restart would begin with nothing.
    engine::FlushDataFiles();
    if (!std::filesystem::exists(GameMoney::destination())) gm.SaveMoneyOnBegLevelAndSaveFile();
    // The first level never resumes a save.
    if (gm.level > 1 && LevelSerializer::UnSerialize(*this)) {
        bHasSave = true;
    } else {
        // Only a fresh start resets the queue and the express count; a restored level has both in
        // its save. The analytics event is likewise sent only here, so resuming a level does not
        // count as another try.
        ClearBisyTrains();
        paramMulticolorExpress = 0;
        if (gm.level < GameMoney::GetMaxLevelKnown(GameMoney::level_known_static)) {
            Analytics::Sink().Send(
                {"level_start", gm.level, {AnalyticsParam("try_num", gm.count_restart_level)}});
        }
    }
    // The level script starts knowing whether the level was restored.
    if (auto* selector = GetComponent<LevelManagerVersion0>(); selector && !level)
        level = selector->Init(HangarButton.get(), mainCameraScript.get(), bHasSave);
    CheckTutorials();
    GooglePlayManager::SyncronizeLeaderboard();
    // The first check comes after 5 seconds and then one each second. A check asks for at most one
    // train, so a field short of three trains is refilled over several seconds rather than at
    // once.
    InvokeRepeating(
        "CheckEmptyField", [this] { CheckEmptyField(); }, 5, 1);
}

// Can run more than once in a level: the GetComponent tests keep a tutorial from being added
// twice.
void startup::CheckTutorials() {
    GameMoney& gm = GameMoney::GetInstance();
    const bool speedUpShown = engine::PlayerPrefs::GetInt(TutorialSpeedUp::kPref, 0) != 0;
    if (gm.level > 2 && !speedUpShown && !GetComponent<TutorialSpeedUp>())
        gameObject()->AddComponent<TutorialSpeedUp>()->Init(5);
    if (gm.level > 3 && engine::PlayerPrefs::GetInt(TutorialRailDestroyer::kPref, 0) == 0) {
        // While the speed-up tutorial is still to come (5 s), this one waits 20 s so that the two
        // do not open together. Once the other has been shown, 5 s is enough.
        const float timeout = speedUpShown ? 5.0f : 20.0f;
        TutorialRailDestroyer* waiting = GetComponent<TutorialRailDestroyer>();
        if (!waiting) {
            engine::GameObject* button = scene()->Find("ButtonDestroyRails");
            gameObject()->AddComponent<TutorialRailDestroyer>()->Init(timeout, button);
        } else if (!waiting->IsOpen() && waiting->IsPending()) {
            // A tutorial that is pending but not yet open takes the new delay, so an earlier 20 s
            // wait can be cut to 5 s.
            waiting->Reschedule(timeout);
        }
    }
}

// ---- departures ----

void startup::Update() {
    // The total changes together with the per-city entries, here and in AddBisyTrain, so this one
    // test spares the loop on frames when nothing waits.
    if (iCountBisyTrains <= 0) return;
    ListOfCities* cities = Cities();
    for (int i = 1; i <= kMaxCities; ++i) {
        const auto c = static_cast<ColorOfTrain>(i);
        // A city sends at most one waiting train per pass, and the train it sends makes it busy
        // for the passes that follow.
        if (listOfBisyTrains[static_cast<size_t>(i)] <= 0 || cities->CityIsBisy(c)) continue;
        // The queue holds only counts, so colour, length and locomotive are drawn at the moment of
        // departure and follow the year and the level's hooks as they are then.
        const ColorOfTrain k = GetRandomColorTrain(c);
        const int32_t n = CountOfCarriagesForDeparture();
        AppendTrain(c, k, n, GetNumPrefabLoco());
        if (Station* s = StationOf(c)) s->removeBisyTrain();
        listOfBisyTrains[static_cast<size_t>(i)] -= 1;
        iCountBisyTrains -= 1;
    }
}

// Both ends of the range can come up: with three cities the result is colour 1, 2 or 3.
ColorOfTrain startup::RandomCity() const {
    return static_cast<ColorOfTrain>(engine::Random::Range(1, ListOfCities::maxExistingCity));
}

void startup::AddTaskToSpawnTrain() {
    AddTaskToSpawnTrain(RandomCity());
}

// A request takes one of three ways. If trains already wait at the city, it joins them; if a
// countdown is running, it goes to AddTaskToSpawnTrainImmidiate; otherwise it starts a countdown.
// A colour that is no city's is dropped first, because it would index past the waiting list.
void startup::AddTaskToSpawnTrain(ColorOfTrain colorOfCity) {
    if (!IsCityColor(colorOfCity)) return;
    if (listOfBisyTrains[Index(colorOfCity)] > 0) {
        AddBisyTrain(colorOfCity);
        return;
    }
    ListOfCities::CityInfo* ci = Cities()->GetCity(colorOfCity);
    if (!ci) return;
    if (ci->isShowingTime) {
        AddTaskToSpawnTrainImmidiate(colorOfCity);
        return;
    }
    // No train is made here: this only announces one, and a city without a station gets no
    // countdown.
    if (ci->station) ci->station->showTimeTrain(Station::kCountdownSeconds);
}

void startup::AddTaskToSpawnTrainImmidiate() {
    AddTaskToSpawnTrainImmidiate(RandomCity());
}

// Tries to send a train now and queues it when AppendTrain refuses. With a countdown running and
// the city blocked, the waiting count grows by two: one for the announced train and one for this
// request.
void startup::AddTaskToSpawnTrainImmidiate(ColorOfTrain colorOfCity) {
    if (!IsCityColor(colorOfCity)) return;
    const ColorOfTrain k = GetRandomColorTrain(colorOfCity);
    ListOfCities::CityInfo* ci = Cities()->GetCity(colorOfCity);
    if (ci && ci->isShowingTime) {
        // The train the countdown announced waits; the one asked for now tries to leave.
        if (ci->station) ci->station->showTimeTrain(0);
        AddBisyTrain(colorOfCity);
    }
    const int32_t n = CountOfCarriagesForDeparture();
    if (!AppendTrain(colorOfCity, k, n, GetNumPrefabLoco())) AddBisyTrain(colorOfCity);
    SoundManager::PlayGameStartTrain();
}

// The caller must pass a city colour, since the index is not checked here. The station is told of
// each added train, and Update tells it of each one taken off, so its own tally can follow the
// list.
void startup::AddBisyTrain(ColorOfTrain c) {
    listOfBisyTrains[Index(c)] += 1;
    iCountBisyTrains += 1;
    if (Station* s = StationOf(c)) s->appendBisyTrain(1);
}

int32_t startup::CountOfCarriagesForDeparture() {
    // A level's hook decides the length when one is set; without it a train gets one or two
    // carriages.
    if (ITrainSetupper* h = trainSetupper.get()) return h->GetCountOfCarriages();
    return engine::Random::Range(1, 2);
}

void startup::CheckEmptyField() {
    // A nonzero bitmaskCurrentTimeSpawnTrain holds back new requests altogether.
    if (!bNeedAppendTrainWhenEmptyField || bitmaskCurrentTimeSpawnTrain != 0) return;
    // Waiting trains count as well, otherwise a blocked city would collect a new request every
    // second. With a minimum of 4, two trains out and one waiting make 3, so one more is asked
    // for; at two waiting nothing happens.
    if (ListOfTrains::GetInstance()->IsEmptyField() + iCountBisyTrains < GetMinCountTrainsOnField())
        AddTaskToSpawnTrain();
}

int32_t startup::GetMinCountTrainsOnField() const {
    return iMinCountTrainsOnField + GameMoney::GetInstance().GetPlayerLevel();
}

// Picks the destination in order: a multicolour express when one is due, then the level's hook,
// then a random city. Call it only for a train that is wanted, because drawing an express uses it
// up.
ColorOfTrain startup::GetRandomColorTrain(ColorOfTrain colorOfCity) {
    const GameMoney& gm = GameMoney::GetInstance();
    // At level 8 in 1880 the quotient is 60 / 30 = 2, so expresses are allowed until
    // paramMulticolorExpress reaches 3. Before 1820 it is negative and none comes. The
    // one-in-three draw keeps due expresses from leaving one right after another.
    if (gm.level >= 4 && bAllowMulticolorTrains) {
        const float d = gm.level <= 10 ? 30.0f : 25.0f;
        // One express from 1820, one more every d years.
        if (static_cast<float>(int64_t{gm.year} - 1820) / d >=
                static_cast<float>(paramMulticolorExpress) &&
            engine::Random::Range(1, 3) == 2) {
            ++paramMulticolorExpress;
            return ColorOfTrain::multicolor;
        }
    }
    // A hook may answer unknown to leave this train to the random draw below.
    if (ITrainColorSetupper* h = trainColorSetupper.get()) {
        const ColorOfTrain k = h->GetColorOfDestination(colorOfCity);
        if (k != ColorOfTrain::unknown) return k;
    }
    // Two tries to draw another city; the third draw stands, so a one-city level still works.
    const int32_t n = ListOfCities::maxExistingCity;
    // With two cities, a train is bound for its own city only when all three draws hit it, which
    // is one time in eight.
    int32_t r = engine::Random::Range(1, n);
    if (r == static_cast<int32_t>(colorOfCity)) {
        r = engine::Random::Range(1, n);
        if (r == static_cast<int32_t>(colorOfCity))
            return static_cast<ColorOfTrain>(engine::Random::Range(1, n));
    }
    return static_cast<ColorOfTrain>(r);
}

int32_t startup::GetNumPrefabLoco() {
    if (ITrainTypeGetter* h = trainTypeGetter.get()) return h->getTrainType();
    const int32_t y = GameMoney::GetInstance().year;
    using engine::Random;
    // Each limit belongs to the later band: 1819 gives type 0, while 1820 gives 0 or 1. The result
    // indexes prefabLocomotives, and LocomotivePrefab checks it against the list's size.
    if (y < 1820) return 0;
    if (y < 1840) return Random::Range(0, 1);
    if (y < 1860) return Random::Range(0, 2);
    if (y < 1900) return Random::Range(1, 3);
    if (y < 1920) return Random::Range(2, 3);
    if (y < 1940) return Random::Range(2, 4);
    if (y < 1990) return Random::Range(3, 4);
    return Random::Range(3, 5);
}

// ---- trains ----

engine::Prefab startup::LocomotivePrefab(ColorOfTrain colorOfTrain, int32_t LocomotiveType) const {
    // The repair colour wins over the type, so callers pass any type with it. A type outside the
    // list gives an empty prefab, on which AppendTrain and UnserializeTrain refuse the train.
    if (colorOfTrain == ColorOfTrain::repair) return prefabRepair;
    if (LocomotiveType < 0 || static_cast<size_t>(LocomotiveType) >= prefabLocomotives.size())
        return {};
    return prefabLocomotives[static_cast<size_t>(LocomotiveType)];
}

// Multicolour shares entry 0 with city colour 1; any other colour outside 1 to 6 gives null.
std::shared_ptr<engine::Material> startup::ColorMaterial(ColorOfTrain k) const {
    if (k == ColorOfTrain::multicolor) return StationsColor2[0];
    if (!IsCityColor(k)) return nullptr;
    return StationsColor2[Index(k) - 1];
}

// Refusals come before any lock, count or list is touched, and a locomotive object without its
// script is destroyed again. False therefore means that no train exists and the city is as before,
// so the caller can queue the request.
bool startup::AppendTrain(ColorOfTrain colorOfCity, ColorOfTrain colorOfTrain,
                          int32_t count_of_carriages, int32_t LocomotiveType) {
    ListOfCities::CityInfo* ci = Cities()->GetCity(colorOfCity);
    if (!ci || ci->blockedCity || ci->countTrains != 0) return false;
    Rail* cityRail = ci->cityRail.get();
    Rail* outputRail = ci->outputRail.get();
    const engine::Prefab prefab = LocomotivePrefab(colorOfTrain, LocomotiveType);
    if (!cityRail || !outputRail || !prefab) return false;

    engine::Scene* s = scene();
    // Off the field; the first move puts the train on the track.
    const float offX = static_cast<float>(colorOfCity) * -100.0f;
    // Each colour has its own waiting place: city 3 uses x = -300, with the locomotive at z = 100
    // and its first carriage at 107.95.
    pos = engine::Vector3(offX, 0, 100);
    engine::GameObject* locoObject = s->Instantiate(prefab, pos, engine::Quaternion(1, 0, 0, 0));
    LocomotiveScript* loco = locoObject ? locoObject->GetComponent<LocomotiveScript>() : nullptr;
    if (!loco) {
        if (locoObject) s->Destroy(locoObject);
        return false;
    }
    loco->st = this;
    loco->cur_rail = cityRail;
    // The train travels against the exit direction, into the field, and starts at the end of the
    // hidden piece that meets the output piece. With exit direction -1 it runs in direction 1 from
    // position 500; with exit direction 1 it runs in direction -1 from 0.
    loco->direction_onrail = static_cast<int8_t>(-ci->directionToExit);
    loco->position_on_rail = ci->directionToExit == -1 ? cityRail->radius : 0.0f;
    loco->fCurSpeed = loco->fMaxSpeed;
    loco->curRailColor = colorOfCity;

    CarriageScript* last = nullptr;
    for (int32_t i = 1; i <= count_of_carriages; ++i) {
        const float d = static_cast<float>(i) * kCarriageSpacing;
        const int32_t m =
            carriagegetter ? carriagegetter->getNumCarriage() : engine::Random::Range(0, 13);
        // A number outside the list costs the train only this carriage; the later ones keep their
        // distance, since it comes from i and not from the number made.
        if (m < 0 || static_cast<size_t>(m) >= prefabCarriage.size()) continue;
        pos = engine::Vector3(offX, 0, 100 + d);
        engine::GameObject* g = s->Instantiate(prefabCarriage[static_cast<size_t>(m)], pos,
                                               engine::Quaternion(1, 0, 0, 0));
        CarriageScript* car = g ? g->GetComponent<CarriageScript>() : nullptr;
        if (!car) {
            if (g) s->Destroy(g);
            continue;
        }
        // A carriage moves only when its locomotive moves it.
        car->SetEnabled(false);
        car->st = this;
        car->locomotive = loco;
        // Carriages trail behind the locomotive on the hidden piece: in direction 1 the first two
        // stand at 492.05 and 484.1, in direction -1 at 7.95 and 15.9.
        car->position_on_rail = loco->direction_onrail == 1 ? cityRail->radius - d : d;
        car->direction_onrail = loco->direction_onrail;
        car->cur_rail = cityRail;
        // The order of this list is nearest carriage first, which the level save relies on.
        loco->listCarriages.push_back(car);
        last = car;
    }
    // The mark goes to the last carriage really made, which may not be number count_of_carriages;
    // a train without carriages has none.
    if (last) last->isLast = true;

    // A repair train keeps the look of its prefab, as ColorMaterial has nothing for it.
    if (colorOfTrain != ColorOfTrain::repair)
        loco->SetColorOfAllTrain(colorOfTrain, ColorMaterial(colorOfTrain));
    if (colorOfTrain == ColorOfTrain::multicolor && TutorialMulticolorExpress::NeedToShow())
        gameObject()->AddComponent<TutorialMulticolorExpress>()->Init(4, loco->transform());

    // The train stands on the joint between the city's two pieces: it holds both sides of it.
    if (loco->direction_onrail == 1) {
        // This follows the way AppendNewCity joins the pieces: in direction 1 the hidden piece's
        // end meets the output piece's beginning, otherwise the reverse. Each piece is listed
        // under the side that was locked, so the lists and the flags must be changed together.
        cityRail->mLockEnd = true;
        outputRail->mLockBeg = true;
        loco->blocked_rails_beg.Add(outputRail);
        loco->blocked_rails_end.Add(cityRail);
    } else {
        cityRail->mLockBeg = true;
        outputRail->mLockEnd = true;
        loco->blocked_rails_beg.Add(cityRail);
        loco->blocked_rails_end.Add(outputRail);
    }
    // From here CityIsBisy is true for this city, which stops a second train from being placed on
    // top of this one.
    ci->countTrains += 1;
    ListOfTrains::GetInstance()->AddTrain(loco);
    if (mainCameraScript && mainCameraScript->SpeedUpModeOn()) loco->ShowSpeedUpButton();
    return true;
}

void startup::SpawnRepair(ColorOfTrain outputCity) {
    AppendTrain(outputCity, ColorOfTrain::repair, 0, 0);
}

// ---- pieces ----

Rail* startup::AppendRail(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                          ListOfRails::TypeOfRails iType) {
    ListOfRails* reg = ListOfRails::GetInstance();
    IRailForBuild* nb = nullptr;
    IRailForBuild* ne = nullptr;
    int32_t tb = 0, te = 0;
    // The search runs before the new piece is registered, so it cannot come upon that piece
    // itself.
    reg->GetNeighbours(ceilx, ceilz, rotation, isQuarter, nb, tb, ne, te);

    const bool bridge = iType == ListOfRails::TypeOfRails::bridge;
    const engine::Prefab& prefab = isQuarter
                                       ? (bridge ? prefabRailQuarterBridge : prefabRailQuarter)
                                       : (bridge ? prefabRailStraightBridge : prefabRailStraight);
    pos = engine::Vector3(Drag2::GetXFromCeilNum(ceilx), kRailY, Drag2::GetZFromCeilNum(ceilz));
    engine::GameObject* g =
        scene()->Instantiate(prefab, pos, engine::Euler(0, static_cast<float>(rotation), 0),
                             RailsContainer ? RailsContainer->transform() : nullptr);
    Rail* rail = g ? g->GetComponent<Rail>() : nullptr;
    if (!rail) {
        if (g) scene()->Destroy(g);
        return nullptr;
    }
    rail->SetPosition(ceilx, ceilz, rotation);
    if (!reg->AppendRail(rail, ceilx, ceilz, rotation, isQuarter, nb, tb, ne, te)) {
        // The key is taken: a second, unregistered piece there would be a ghost.
        scene()->Destroy(g);
        return nullptr;
    }
    rail->Optimize();
    return rail;
}

// ---- cities ----

void startup::AppendNewCity(bool bLeft, bool bIsQuarter, int32_t bRotation, int32_t ceilx,
                            int32_t ceilz) {
    // The checks and removals come before the city count is raised, so a refused city leaves no
    // number used and no gap in the colours.
    if (ListOfCities::maxExistingCity >= kMaxCities) return;
    ListOfRails* reg = ListOfRails::GetInstance();

    // A piece exactly where the output piece goes must go too (the city needs that key).
    Rail* inTheWay = reg->GetRail(ceilx, ceilz, bRotation, bIsQuarter);
    // The train test comes first, so a piece that a train holds is never handed to the destroyer.
    // If the piece cannot be removed, the city is not founded.
    if (inTheWay && (inTheWay->m_iCountBlockedTrains > 0 || !railDestroyer ||
                     !railDestroyer->ExternalDestroyRail(inTheWay)))
        return;
    if (!inTheWay) {
        // Where two pieces already meet at the joint, one must make room: rail1 unless a train
        // holds it, else rail2. With both held there is no city this time.
        if (auto two = reg->GetTwoNeightboursForCity(ceilx, ceilz, bRotation, bIsQuarter)) {
            Rail* r1 = Rail::AsRail(two->rail1.get());
            Rail* r2 = Rail::AsRail(two->rail2.get());
            Rail* victim = r1 && r1->m_iCountBlockedTrains <= 0   ? r1
                           : r2 && r2->m_iCountBlockedTrains <= 0 ? r2
                                                                  : nullptr;
            if (!victim || !railDestroyer || !railDestroyer->ExternalDestroyRail(victim)) return;
        }
    }

    ListOfCities* cities = Cities();
    ListOfCities::maxExistingCity += 1;
    // The new count is the colour: the fourth city gets colour 4.
    const auto colour = static_cast<ColorOfTrain>(ListOfCities::maxExistingCity);
    auto info = std::make_shared<ListOfCities::CityInfo>();
    info->clr = colour;
    info->bLeft = bLeft;
    info->isQuarter = bIsQuarter;
    info->rotation = bRotation;
    info->ceilx = ceilx;
    info->ceilz = ceilz;
    info->finishPoint =
        ListOfCities::CityInfo::CalcFinishPoint(bLeft, bIsQuarter, bRotation, ceilx, ceilz);

    AppendHouseForCity(info,
                       engine::Resources::Load<engine::Material>(CityWallMaterialPath(colour)));

    const int32_t n = static_cast<int32_t>(colour);
    // The colour in the cell number gives each hidden piece its own key: city 2 gets 45000 + 1020
    // + 100 = 46120 on the high edge and 45920 on the low one.
    Rail* cityRail =
        AppendRail(n + 100, bLeft ? 100 : -100, 45, false, ListOfRails::TypeOfRails::rail);
    if (cityRail) {
        // For this straight piece radius serves as the length; AppendTrain reads it to place
        // trains that enter in direction 1.
        cityRail->radius = 500;
        cityRail->gameObject()->SetActive(false);
        cityRail->cl = colour;
    }
    Rail* outputRail =
        AppendRail(ceilx, ceilz, bRotation, bIsQuarter, ListOfRails::TypeOfRails::rail);
    if (outputRail) outputRail->cl = colour;
    // Either piece may be null here; AppendTrain tests both and then sends nothing from this city.
    info->cityRail = cityRail;
    info->outputRail = outputRail;

    // True when the hidden piece joins the output piece's beginning, as for a straight piece on
    // the high edge or a quarter piece at 45 on the low edge. Trains then leave the field in
    // direction -1 on the hidden piece. The links and directionToExit must both follow this value,
    // or trains would start at the wrong end.
    const bool caseA =
        (bLeft && (!bIsQuarter || bRotation == 225)) || (!bLeft && bIsQuarter && bRotation != 225);
    if (cityRail && outputRail) {
        // The joint is recorded on both pieces, so it can be followed from either side.
        if (caseA) {
            outputRail->AppendBegRail(cityRail);
            cityRail->AppendEndRail(outputRail);
        } else {
            outputRail->AppendEndRail(cityRail);
            cityRail->AppendBegRail(outputRail);
        }
    }
    info->directionToExit = caseA ? -1 : 1;
    // Entered last, so GetCity does not hand out a record whose pieces or exit direction are still
    // unset.
    cities->listCities[colour] = info;
}

void startup::AppendNewCity() {
    if (ListOfCities::maxExistingCity >= kMaxCities) return;
    using engine::Random;
    // Each attempt draws a whole place anew: b picks the edge (1 for low), a the shape (1 for
    // straight) and c the turn.
    for (int attempt = 0; attempt < kMaxCityPlaceDraws; ++attempt) {
        const int32_t b = Random::Range(0, 1);
        const int32_t a = Random::Range(0, 1);
        const int32_t c = Random::Range(0, 1);
        const int32_t rotation = c == 0 ? 45 : (a == 1 ? 315 : 225);
        // A straight piece at 45 on the high edge starts from R = 1, because its reference cell
        // lies one column lower. R = 1 gives column 3 and row 8, with reference cell (2, 7).
        const int32_t R = Random::Range(a == 1 && b == 0 && c == 0 ? 1 : 0, 5);
        // The shift sets the columns each shape can take: quarter pieces get 2 to 12 at 45 and 0
        // to 10 at 225, straight ones 2 to 12 on the low edge and up to 11 on the high edge.
        const int32_t ceilx = 2 * R + (a == 0 ? (c == 0 ? 2 : 0) : (b == 1 ? 2 : 1));
        const int32_t ceilz = b == 1 ? 1 : (a == 1 ? 8 : 7);
        const bool bLeft = b == 0;
        const bool isQuarter = a == 0;
        const auto fp =
            ListOfCities::CityInfo::CalcFinishPoint(bLeft, isQuarter, rotation, ceilx, ceilz);
        // Only the first place far enough from the other cities is tried. If a train holds a piece
        // there, this call founds nothing.
        if (!IsNearCities(fp)) {
            AppendNewCity(bLeft, isQuarter, rotation, ceilx, ceilz);
            return;
        }
    }
}

bool startup::ShouldBuildCity() const {
    const int32_t n = ListOfCities::maxExistingCity;
    if (n >= kMaxCities) return false;
    // The comparison is strict: with no city yet, 1800 already qualifies (0 > -1); a second city
    // needs a year after 1800, and a third needs more than one full years_between_cities.
    return static_cast<float>(int64_t{GameMoney::GetInstance().year} - 1800) /
               static_cast<float>(GameMoney::years_between_cities) >
           static_cast<float>(n - 1);
}

bool startup::IsNearCities(const std::pair<int32_t, int32_t>& finishPoint) const {
    for (const auto& [clr, ci] : Cities()->listCities) {
        // Cities must lie more than two cells apart: (5, 7) and (7, 7) give 4 and are too near,
        // while (5, 7) and (7, 8) give 5 and are allowed.
        const int32_t dx = ci->finishPoint.first - finishPoint.first;
        const int32_t dz = ci->finishPoint.second - finishPoint.second;
        if (dx * dx + dz * dz <= 4) return true;
    }
    return false;
}

void startup::AppendHouseForCity(const std::shared_ptr<ListOfCities::CityInfo>& ci,
                                 std::shared_ptr<engine::Material> texture) {
    // Without a house the city still gets its pieces, but its station stays null, which the code
    // that uses stations allows for.
    if (!ci || prefabHouse.empty()) return;
    float x = Drag2::GetXFromCeilNum(ci->ceilx);
    float z = Drag2::GetZFromCeilNum(ci->ceilz);
    if (ci->isQuarter) {
        x += ci->rotation == 225 ? 10.0f : -14.0f;
    } else {
        if (ci->bLeft) z -= ci->rotation == 315 ? 5.0f : 14.0f;
        if (ci->rotation == 315)
            x += ci->bLeft ? 15.0f : 11.0f;
        else
            x += ci->bLeft ? -1.0f : -16.0f;
        // The cap applies to straight pieces only; without it a city in the last columns would
        // push its house further out along x.
        x = std::min(x, kHouseMaxX);
    }
    pos = engine::Vector3(x, kHouseY, z);
    if (TerrainGenerator* g = ListOfRails::GetInstance()->terrain.get())
        g->ClearTreesAround(pos, kHouseTreeClearance);
    // The draw is cut to the last prefab: with two houses, draws 1 and 2 both give the second one.
    // The subtraction needs the non-empty test at the top.
    const int32_t r = engine::Random::Range(0, 2);
    const size_t which = std::min(static_cast<size_t>(r), prefabHouse.size() - 1);
    engine::GameObject* g =
        scene()->Instantiate(prefabHouse[which], pos, engine::Quaternion(1, 0, 0, 0));
    Station* station = g ? g->GetComponent<Station>() : nullptr;
    if (!station) return;
    ci->station = station;
    if (station->coloringRenderer) station->coloringRenderer->SetSharedMaterial(std::move(texture));
    station->InitAdditionalIconsPosition();
    station->parent = this;
    // The station shares the record while the record refers to the station weakly, so the two do
    // not keep each other alive.
    station->curCityInfo = ci;
    station->ShowColorSymbol();
}

// ---- crashes ----

void startup::AppendCrash(engine::Vector3 at, bool bNeedExplosion, Rail* rail1, Rail* rail2) {
    engine::GameObject* g = scene()->Instantiate(crashPrefab, at, CrashRotation());
    CrashInfo* site = g ? g->GetComponent<CrashInfo>() : nullptr;
    if (site) {
        site->AddBlockedRail(rail1);
        site->AddBlockedRail(rail2);
    }
    if (bNeedExplosion) AppendOnlyExplosion(at);
    // The site is announced last, when its blocked pieces are already on it.
    if (site) ListOfTrains::GetInstance()->OnTrainCrashed(site);
}

void startup::AppendOnlyExplosion(engine::Vector3 at) {
    scene()->Instantiate(crashExplosion, at, CrashRotation());
    SoundManager::PlayGameCrash();
}

// ---- the level save's rebuilders ----

bool startup::UnserializeCrash(const LevelSerializer::CrashInfo& crashInfo) {
    engine::GameObject* g = scene()->Instantiate(
        crashPrefab, engine::Vector3(crashInfo.x, crashInfo.y, crashInfo.z), CrashRotation());
    CrashInfo* site = g ? g->GetComponent<CrashInfo>() : nullptr;
    if (!site) {
        if (g) scene()->Destroy(g);
        return false;
    }
    // The record is applied before the site joins the list. There is no explosion or sound, since
    // this crash already happened before the save.
    site->UnSerialize(crashInfo);
    ListOfTrains::GetInstance()->AppendTrainCrashedWithoutNotify(site);
    return true;
}

bool startup::UnserializeTrain(const LevelSerializer::LocomotiveInfo& locoInfo) {
    // A train is refused whole: a skipped carriage would hand every later one the record of
    // the one before it, and a train off the track would stand for ever.
    if (!RailFromCode(locoInfo.cur_rail)) return false;
    // Every carriage is checked before the first object is made, so a bad record is refused
    // without anything to undo.
    for (const LevelSerializer::CarriageInfo& c : locoInfo.listCarriages) {
        if (c.iPrefabNum < 0 || static_cast<size_t>(c.iPrefabNum) >= prefabCarriage.size() ||
            !RailFromCode(c.cur_rail))
            return false;
    }
    // The number 50 is the saved mark of a repair locomotive, not an index. For the others the
    // colour passed does not matter, since only the repair colour changes the choice.
    const engine::Prefab prefab =
        locoInfo.iPrefabNum == 50 ? prefabRepair
                                  : LocomotivePrefab(ColorOfTrain::unknown, locoInfo.iPrefabNum);
    engine::Scene* s = scene();
    engine::GameObject* locoObject =
        prefab ? s->Instantiate(prefab, engine::Vector3(locoInfo.x, locoInfo.y, locoInfo.z),
                                engine::Euler(locoInfo.rx, locoInfo.ry, locoInfo.rz))
               : nullptr;
    LocomotiveScript* loco = locoObject ? locoObject->GetComponent<LocomotiveScript>() : nullptr;
    if (!loco) {
        if (locoObject) s->Destroy(locoObject);
        return false;
    }
    loco->st = this;
    CarriageScript* last = nullptr;
    for (const LevelSerializer::CarriageInfo& c : locoInfo.listCarriages) {
        engine::GameObject* g =
            s->Instantiate(prefabCarriage[static_cast<size_t>(c.iPrefabNum)],
                           engine::Vector3(c.x, c.y, c.z), engine::Euler(c.rx, c.ry, c.rz));
        CarriageScript* car = g ? g->GetComponent<CarriageScript>() : nullptr;
        if (!car) {
            if (g) s->Destroy(g);
            // The carriages made so far go first, because their list belongs to the locomotive's
            // script, which goes with locoObject.
            for (const auto& made : loco->listCarriages)
                if (made) s->Destroy(made->gameObject());
            s->Destroy(locoObject);
            return false;
        }
        car->SetEnabled(false);
        car->st = this;
        car->locomotive = loco;
        loco->listCarriages.push_back(car);
        last = car;
    }
    if (last) last->isLast = true;
    if (locoInfo.m_curColor != ColorOfTrain::repair)
        loco->SetColorOfAllTrain(locoInfo.m_curColor, ColorMaterial(locoInfo.m_curColor));
    // Runs after all carriages are attached, since the record also holds their state and is
    // matched to them by position.
    loco->UnSerialize(locoInfo);
    // Unlike AppendTrain, this does not raise countTrains or take locks itself: the count is saved
    // with the city and the held pieces with the locomotive.
    ListOfTrains::GetInstance()->AddTrain(loco);
    return true;
}

// ---- housekeeping ----

void startup::ClearBisyTrains() {
    // The entries and their total are cleared together, so Update does not look for trains that
    // are no longer waiting.
    listOfBisyTrains.fill(0);
    iCountBisyTrains = 0;
    bitmaskCurrentTimeSpawnTrain = 0;
    // On a fresh start this runs before Start has created the level script, hence the null test.
    if (ILevel* l = level.get()) l->DisableLevel();
}

void startup::SetTrainSetupper(ITrainSetupper* inTrainSetupper) {
    // Passing null gives the length of trains back to the random draw in
    // CountOfCarriagesForDeparture.
    trainSetupper = inTrainSetupper;
}

void startup::UpdateGoalAndYearView() {
    // The texts are looked up by name at each call, and one that is absent is skipped without
    // affecting the other.
    if (engine::GameObject* g = engine::Find("TextGoal"))
        if (auto* v = g->GetComponent<GameGoalView>()) v->UpdateGoalText();
    if (engine::GameObject* g = engine::Find("TextYear"))
        if (auto* v = g->GetComponent<GameTimeView>()) v->SetActualYearView();
}

void startup::OnApplicationQuit() {
    // The remaining seconds are stored only while "Rate2" is still 0, and only if the camera
    // script is there to tell them.
    if (engine::PlayerPrefs::GetInt("Rate2", 0) == 0 && mainCameraScript)
        engine::PlayerPrefs::SetInt("Rate2Time", mainCameraScript->RateSecondsLeft());
    LevelSerializer::Serialize(*this);  // writes nothing when the level has no goal
    // The money file is written whether or not there was a level to save.
    GameMoney::SaveFile();
}

}  // namespace game

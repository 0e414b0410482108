// Cities: where a new city goes and how it is built (its two pieces, their joint, the station
// building), clearing its place, the random places of the endless level, and the registry's
// queries.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "level_hooks.h"
#include "support/level_fixture.h"
#include "track/drag2.h"

namespace {

using namespace level_testing;
using Type = ListOfRails::TypeOfRails;

// ---- placement ----

struct CityPlacement {
    // True puts the city on the high-Z edge, where the output piece reaches row 8, and false on
    // the low-Z edge, where it reaches row 0.
    bool bLeft, quarter;
    int rotation, x, z;
    // Tells which end of the output piece meets the hidden piece: -1 for its beginning, 1 for its
    // end.
    int8_t directionToExit;
    // The free end of the output piece, on the side away from the edge. Straight 315 at (12, 8)
    // begins at (12, 8) and ends at (13, 7), so with the joint at its beginning the point is (13,
    // 7).
    int fx, fz;            // finishPoint
    float houseX, houseZ;  // the station building
};

// The end points of the six kinds of piece relative to the reference cell (see rail.h).
void EndPoints(bool quarter, int rotation, int& bx, int& bz, int& ex, int& ez) {
    // Offsets of the beginning (bx, bz) and the end (ex, ez) from the reference cell, looked up by
    // the pair of quarter flag and rotation. The rotation alone is ambiguous, since 45 and 315
    // exist both as quarter and as straight.
    struct K {
        bool q;
        int r, bx, bz, ex, ez;
    };
    static const K kinds[] = {{true, 45, -1, -1, -1, 1}, {true, 135, -1, 1, 1, 1},
                              {true, 225, 1, 1, 1, -1},  {true, 315, 1, -1, -1, -1},
                              {false, 45, 0, 0, -1, -1}, {false, 315, 0, 0, 1, -1}};
    for (const K& k : kinds)
        if (k.q == quarter && k.r == rotation) {
            bx = k.bx, bz = k.bz, ex = k.ex, ez = k.ez;
            return;
        }
    // This marks the test failed but does not stop it, and the outputs keep the values the caller
    // gave them. That is why the caller sets its four variables to zero first.
    ADD_FAILURE() << "no such piece";
}

class LevelCityPlacement : public LevelTest, public testing::WithParamInterface<CityPlacement> {};

TEST_P(LevelCityPlacement, BuildsBothPiecesJoinedTowardsTheEdgeAndTheHouse) {
    const CityPlacement& p = GetParam();
    // The fixture starts without cities, so this one becomes the first and takes Red. The checks
    // below look it up by that colour.
    st->AppendNewCity(p.bLeft, p.quarter, p.rotation, p.x, p.z);
    ASSERT_EQ(ListOfCities::maxExistingCity, 1);
    ListOfCities::CityInfo* ci = City(ColorOfTrain::Red);
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(ci->clr, ColorOfTrain::Red);
    EXPECT_EQ(ci->bLeft, p.bLeft);
    EXPECT_EQ(ci->isQuarter, p.quarter);
    EXPECT_EQ(ci->rotation, p.rotation);
    EXPECT_EQ(ci->directionToExit, p.directionToExit);
    EXPECT_EQ(ci->finishPoint, std::make_pair(p.fx, p.fz));
    EXPECT_EQ(ci->countTrains, 0);
    EXPECT_FALSE(ci->blockedCity || ci->isShowingTime);

    Rail* out = ci->outputRail.get();
    Rail* hidden = ci->cityRail.get();
    ASSERT_TRUE(out && hidden);
    ListOfRails* reg = ListOfRails::GetInstance();
    EXPECT_EQ(reg->GetRail(p.x, p.z, p.rotation, p.quarter), out);
    EXPECT_EQ(out->cl, ColorOfTrain::Red);
    EXPECT_TRUE(out->gameObject()->activeSelf());
    // The hidden piece is registered far outside the playing rows, at row 100 or -100 according to
    // the edge, so its key cannot collide with a piece on the field. It stays inactive but is
    // still a registered, coloured part of the track.
    EXPECT_EQ(reg->GetRail(101, p.bLeft ? 100 : -100, 45, false), hidden);
    EXPECT_EQ(hidden->cl, ColorOfTrain::Red);
    EXPECT_EQ(hidden->radius, 500);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(hidden->transform()->parent(), st->RailsContainer->transform());

    // The output piece's side joined to the hidden piece is its end point on the field's edge.
    int bx = 0, bz = 0, ex = 0, ez = 0;
    EndPoints(p.quarter, p.rotation, bx, bz, ex, ez);
    const bool joinedAtBeg = p.directionToExit == -1;
    // The joint must be linked from both sides, and the opposite end of the output piece must
    // still be open, because that is where the player's track will connect.
    if (joinedAtBeg) {
        EXPECT_TRUE(out->beg1 == hidden && hidden->end1 == out);
        EXPECT_FALSE(out->end1);
    } else {
        EXPECT_TRUE(out->end1 == hidden && hidden->beg1 == out);
        EXPECT_FALSE(out->beg1);
    }
    // Checks the joint against geometry instead of against the links. For quarter 45 at (4, 7)
    // with direction 1 the end offset is 1, so 7 + 1 = 8, the high-Z edge.
    EXPECT_EQ(p.z + (joinedAtBeg ? bz : ez), p.bLeft ? 8 : 0);

    Station* s = ci->station.get();
    ASSERT_NE(s, nullptr);
    const engine::Vector3 h = s->transform()->position();
    EXPECT_NEAR(h.x, p.houseX, 1e-3);
    EXPECT_NEAR(h.y, 2.2, 1e-5);
    EXPECT_NEAR(h.z, p.houseZ, 1e-3);
    // The station keeps links back to the level and to its city record. Both must be set when the
    // building is made.
    EXPECT_EQ(s->parent.get(), st);
    EXPECT_EQ(s->curCityInfo.get(), ci);
    EXPECT_EQ(s->coloringRenderer->sharedMaterial(),
              engine::Resources::Load<engine::Material>("Materials/RedWall"));
    // Both paths must load the same material object, so the numbered name and the colour name are
    // interchangeable for the first wall.
    EXPECT_EQ(engine::Resources::Load<engine::Material>("Materials/1Wall"),
              engine::Resources::Load<engine::Material>("Materials/RedWall"));
    // The roof carries six symbols, and exactly the one numbered for this city may be active. For
    // Red that is symbol 1.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(
            s->transform()->Find("Roof/Symbol" + std::to_string(i))->gameObject()->activeSelf(),
            i == 1);
}

// Turns a column number into a world X, so the expected house places below follow the grid and
// keep just their offsets as literal numbers.
float X(int c) {
    return game::Drag2::GetXFromCeilNum(c);
}
float Z(int r) {
    return game::Drag2::GetZFromCeilNum(r);
}

INSTANTIATE_TEST_SUITE_P(
    BothEdges, LevelCityPlacement,
    testing::Values(
        // high-Z edge: straight 315 (house capped at X 175), straight 45, quarter 225, quarter 45
        CityPlacement{true, false, 315, 12, 8, -1, 13, 7, 175.0f, Z(8) - 5},
        CityPlacement{true, false, 45, 5, 8, -1, 4, 7, X(5) - 1, Z(8) - 14},
        CityPlacement{true, true, 225, 7, 7, -1, 8, 6, X(7) + 10, Z(7)},
        CityPlacement{true, true, 45, 4, 7, 1, 3, 6, X(4) - 14, Z(7)},
        // low-Z edge: straight 45, straight 315 (capped), quarter 45, quarter 225
        CityPlacement{false, false, 45, 4, 1, 1, 4, 1, X(4) - 16, Z(1)},
        CityPlacement{false, false, 315, 12, 1, 1, 12, 1, 175.0f, Z(1)},
        CityPlacement{false, false, 315, 3, 1, 1, 3, 1, X(3) + 11, Z(1)},
        CityPlacement{false, true, 45, 9, 1, -1, 8, 2, X(9) - 14, Z(1)},
        CityPlacement{false, true, 225, 2, 1, 1, 3, 2, X(2) + 10, Z(1)}));

class LevelCities : public LevelTest {};

// Colours are handed out in the order 1 to 6 as cities are added, and the colour is also the key
// under which a city is found. With six in place, further requests must change nothing.
TEST_F(LevelCities, ColoursCountUpAndASeventhIsNeverAdded) {
    AddCities(6);
    ASSERT_EQ(ListOfCities::maxExistingCity, 6);
    for (int c = 1; c <= 6; ++c) {
        auto* ci = City(static_cast<ColorOfTrain>(c));
        ASSERT_NE(ci, nullptr);
        EXPECT_EQ(ci->outputRail->cl, static_cast<ColorOfTrain>(c));
        EXPECT_EQ(ci->station->coloringRenderer->sharedMaterial(),
                  engine::Resources::Load<engine::Material>(
                      game::CityWallMaterialPath(static_cast<ColorOfTrain>(c))));
    }
    // Counted before the extra requests, so that a refused city which still left a piece of track
    // behind would be noticed.
    const size_t pieces = ListOfRails::GetInstance()->railsStraight.size() +
                          ListOfRails::GetInstance()->railsQuarter.size();
    // Tries both forms, the one with a given place and the one that picks a random place, since
    // each has to respect the limit.
    st->AppendNewCity(false, false, 45, 6, 1);
    st->AppendNewCity();
    EXPECT_EQ(ListOfCities::maxExistingCity, 6);
    EXPECT_EQ(ListOfRails::GetInstance()->railsStraight.size() +
                  ListOfRails::GetInstance()->railsQuarter.size(),
              pieces);
    EXPECT_EQ(app.scene().FindObjectsOfType<Station>().size(), 6u);
    EXPECT_FALSE(st->ShouldBuildCity());
}

// ---- pieces in the way ----
// A new high-Z city with straight 315 at (4, 8) shares its end point (5, 7) with two pieces
// already there: quarter 45 at (6, 8) and quarter 135 at (4, 6).

class LevelCityInTheWay : public LevelTest {
  protected:
    // LevelTest's own SetUp is not called from here, so st has to be ready as soon as the fixture
    // is constructed.
    void SetUp() override {
        first = st->AppendRail(6, 8, 45, true, Type::rail);
        second = st->AppendRail(4, 6, 135, true, Type::rail);
        ASSERT_TRUE(first && second);
    }
    void Build() { st->AppendNewCity(true, false, 315, 4, 8); }
    // Looks up the piece's own cell, angle and kind and compares pointers. A different piece
    // standing at the same key therefore also counts as not registered.
    static bool Registered(Rail* r) {
        return ListOfRails::GetInstance()->GetRail(
                   r->mceilx, r->mceilz, static_cast<int>(r->rotateAngle), r->b_isQuarter) == r;
    }
    Rail* first = nullptr;
    Rail* second = nullptr;
};

// With neither piece held, removing one is enough to free the shared end point. The second piece
// must survive, so clearing may not take away more than it needs.
TEST_F(LevelCityInTheWay, TheFirstPieceGoes) {
    Build();
    ASSERT_EQ(ListOfCities::maxExistingCity, 1);
    EXPECT_FALSE(Registered(first));
    EXPECT_TRUE(Registered(second));
    EXPECT_TRUE(City(ColorOfTrain::Red)->outputRail);
}

TEST_F(LevelCityInTheWay, TheSecondGoesWhileATrainHoldsTheFirst) {
    // A count above zero means that a train holds the piece, and a held piece may not be removed.
    // The clearing then has to fall back on the other one.
    first->m_iCountBlockedTrains = 1;
    Build();
    ASSERT_EQ(ListOfCities::maxExistingCity, 1);
    EXPECT_TRUE(Registered(first));
    EXPECT_FALSE(Registered(second));
}

// Giving up must leave no trace: no count, no record in the list, no output piece and no station,
// with both old pieces still registered. Otherwise the later try would start from a half-built
// city.
TEST_F(LevelCityInTheWay, TheCityIsGivenUpWhileBothAreHeld) {
    first->m_iCountBlockedTrains = 1;
    second->m_iCountBlockedTrains = 2;
    Build();
    EXPECT_EQ(ListOfCities::maxExistingCity, 0);
    EXPECT_TRUE(cities()->listCities.empty());
    EXPECT_TRUE(Registered(first) && Registered(second));
    EXPECT_EQ(ListOfRails::GetInstance()->GetRail(4, 8, 315, false), nullptr);
    EXPECT_TRUE(app.scene().FindObjectsOfType<Station>().empty());
    // A later try, once the trains have gone, succeeds.
    first->m_iCountBlockedTrains = 0;
    // The first piece is free again while the second still has a count of 2. One removable piece
    // is enough for the city to be built.
    Build();
    EXPECT_EQ(ListOfCities::maxExistingCity, 1);
}

// Here the old piece has exactly the cell, angle and kind of the wanted output piece, so the two
// would share one registry key. While a train holds the old piece the city is not added.
TEST_F(LevelCities, APieceOnTheOutputCellIsClearedOrTheCityWaits) {
    Rail* player = st->AppendRail(4, 1, 45, false, Type::rail);
    player->m_iCountBlockedTrains = 1;
    st->AppendNewCity(false, false, 45, 4, 1);
    EXPECT_EQ(ListOfCities::maxExistingCity, 0);
    player->m_iCountBlockedTrains = 0;
    st->AppendNewCity(false, false, 45, 4, 1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 1);
    Rail* out = City(ColorOfTrain::Red)->outputRail.get();
    ASSERT_NE(out, nullptr);
    // The city must own a newly built piece rather than take over the player's, and the registry
    // must return the new one under the shared key.
    EXPECT_NE(out, player);
    EXPECT_EQ(ListOfRails::GetInstance()->GetRail(4, 1, 45, false), out);
}

// ---- the endless level's random places ----

TEST_F(LevelCities, RandomPlacesLieOnTheEdgesApartFromEachOther) {
    // Fixed seeds make the random layouts repeatable, and the trace names the seed when a check
    // fails.
    for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        // The cities of the previous seed have to go first. A seventh city is never added, so
        // without the reset the later seeds would check the first layout again.
        LevelStatics::Reset();
        engine::Random::InitState(seed);
        for (int i = 0; i < 6; ++i)
            st->AppendNewCity();
        ASSERT_EQ(ListOfCities::maxExistingCity, 6);
        std::vector<std::pair<int, int>> points;
        for (auto& [clr, ci] : cities()->listCities) {
            // Row 1 is the low-Z edge. On the high-Z edge straight pieces stand in row 8 and
            // quarters in row 7, because a quarter's end points lie one row away from its
            // reference cell.
            EXPECT_TRUE(ci->ceilz == 1 || ci->ceilz == 7 || ci->ceilz == 8) << ci->ceilz;
            EXPECT_EQ(ci->bLeft, ci->ceilz != 1);
            if (ci->bLeft) {
                EXPECT_EQ(ci->isQuarter, ci->ceilz == 7);
            }
            if (ci->isQuarter) {
                // Quarters of 45 and 225 have their two ends in different rows, so one can lie on
                // the edge and the other inside. Those of 135 and 315 have both ends in the same
                // row.
                EXPECT_TRUE(ci->rotation == 45 || ci->rotation == 225) << ci->rotation;
            } else {
                EXPECT_TRUE(ci->rotation == 45 || ci->rotation == 315) << ci->rotation;
            }
            EXPECT_GE(ci->ceilx, 0);
            EXPECT_LE(ci->ceilx, 12);
            for (const auto& q : points) {
                const int dx = q.first - ci->finishPoint.first,
                          dz = q.second - ci->finishPoint.second;
                // Compares squared distances, so a distance of exactly 2 is already too close:
                // offsets (2, 0) give 4 and fail, (2, 1) give 5 and pass.
                EXPECT_GT(dx * dx + dz * dz, 4);
            }
            points.push_back(ci->finishPoint);
        }
    }
}

TEST_F(LevelCities, NearCitiesWithinTwoCells) {
    st->AppendNewCity(true, true, 45, 4, 7);  // finishPoint (3, 6)
    EXPECT_TRUE(st->IsNearCities({3, 6}));
    // The limit of two cells is inclusive and measured in a straight line. From (3, 6), the point
    // (5, 6) is exactly 2 away and counts as near.
    EXPECT_TRUE(st->IsNearCities({5, 6}));
    EXPECT_TRUE(st->IsNearCities({3, 8}));
    EXPECT_FALSE(st->IsNearCities({5, 7}));  // sqrt 5
    EXPECT_FALSE(st->IsNearCities({6, 6}));
}

// The first city may come in any year tried here, and later ones wait for a year that depends on
// how many exist. The cases fit 1801 plus 25 years for each city after the first: with 5 cities,
// 1801 + 4 * 25 = 1901.
TEST_F(LevelCities, ShouldBuildCityByYear) {
    struct Case {
        int cities, year;
        bool build;
    };
    for (const Case& c :
         {Case{0, 1800, true}, Case{1, 1800, false}, Case{1, 1801, true}, Case{2, 1825, false},
          Case{2, 1826, true}, Case{5, 1901, true}, Case{5, 1900, false}, Case{6, 2100, false}}) {
        // Writes just the counter and builds no cities, which shows that the decision rests on the
        // count and the year.
        ListOfCities::maxExistingCity = static_cast<uint8_t>(c.cities);
        money().year = c.year;
        EXPECT_EQ(st->ShouldBuildCity(), c.build) << c.cities << " cities, " << c.year;
    }
    // The counter is static and outlives this test, so it must not keep claiming six cities that
    // were never built.
    ListOfCities::maxExistingCity = 0;
}

// ---- the building's place ----

TEST_F(LevelCities, HousePlaceByKindOfCity) {
    struct Case {
        bool bLeft, quarter;
        int rotation, x, z;
        float hx, hz;
    };
    // Quarters use the same offsets on both edges, while straight pieces also shift in Z on the
    // high-Z edge. Column 11 with an offset of 15 still fits below the limit of 175, and column 12
    // with the same offset is held at it.
    const Case cases[] = {
        {true, true, 225, 3, 7, X(3) + 10, Z(7)},
        {true, true, 45, 3, 7, X(3) - 14, Z(7)},
        {false, true, 225, 3, 1, X(3) + 10, Z(1)},
        {false, true, 45, 3, 1, X(3) - 14, Z(1)},
        {true, false, 315, 3, 8, X(3) + 15, Z(8) - 5},
        {true, false, 45, 3, 8, X(3) - 1, Z(8) - 14},
        {false, false, 315, 3, 1, X(3) + 11, Z(1)},
        {false, false, 45, 3, 1, X(3) - 16, Z(1)},
        {true, false, 315, 11, 8, X(11) + 15, Z(8) - 5},
        {true, false, 315, 12, 8, 175, Z(8) - 5},
        {false, false, 315, 12, 1, 175, Z(1)},
        {true, false, 45, 13, 8, 175, Z(8) - 14},
        {true, true, 225, 12, 7, X(12) + 10, Z(7)},
    };
    for (const Case& c : cases) {
        // A hand-made record is enough, as the house place depends on edge, kind, rotation and
        // cell. No track is laid, which allows columns such as 13 that the random places do not
        // use.
        auto ci = std::make_shared<ListOfCities::CityInfo>();
        ci->bLeft = c.bLeft;
        ci->isQuarter = c.quarter;
        ci->rotation = c.rotation;
        ci->ceilx = c.x;
        ci->ceilz = c.z;
        ci->clr = ColorOfTrain::Blue;
        auto wall = engine::Resources::Load<engine::Material>("Materials/BlueWall");
        st->AppendHouseForCity(ci, wall);
        ASSERT_TRUE(ci->station);
        const engine::Vector3 h = ci->station->transform()->position();
        EXPECT_NEAR(h.x, c.hx, 1e-3) << c.bLeft << c.quarter << " " << c.rotation << " " << c.x;
        EXPECT_NEAR(h.z, c.hz, 1e-3) << c.bLeft << c.quarter << " " << c.rotation << " " << c.x;
        EXPECT_EQ(ci->station->coloringRenderer->sharedMaterial(), wall);
        EXPECT_EQ(ci->station->curCityInfo, ci);
    }
}

// ---- the registry ----

TEST(LevelCityRegistry, PlaceOfTheNewestCity) {
    ListOfCities::Clear();
    // An empty registry answers 7, a value outside the places 1 to 6 that the cases below expect
    // for real cities.
    EXPECT_EQ(ListOfCities::GetPlaceOfMaxExistingCity(), 7);
    struct Case {
        bool bLeft;
        int ceilx, place;
    };
    // The high-Z edge splits at columns 8/9 and 3/4 into places 1, 2 and 3. On the low-Z edge
    // columns 10 and 12 give 4, column 5 gives 5 and column 3 gives 6.
    for (const Case& c : {Case{false, 10, 4}, Case{true, 2, 3}, Case{true, 9, 1}, Case{true, 8, 2},
                          Case{true, 4, 2}, Case{true, 3, 3}, Case{false, 3, 6}, Case{false, 5, 5},
                          Case{false, 12, 4}}) {
        ListOfCities::Clear();
        auto* reg = ListOfCities::GetInstance();
        for (int i = 1; i <= 2; ++i) {
            auto ci = std::make_shared<ListOfCities::CityInfo>();
            ci->clr = static_cast<ColorOfTrain>(i);
            // Only the newest city counts; the first stands elsewhere.
            ci->bLeft = i == 2 ? c.bLeft : !c.bLeft;
            ci->ceilx = i == 2 ? c.ceilx : 6;
            reg->listCities[ci->clr] = ci;
        }
        // The newest city is found through this counter, whose value equals the colour key of the
        // last city added. The records are inserted by hand, so it has to be set by hand too.
        ListOfCities::maxExistingCity = 2;
        EXPECT_EQ(ListOfCities::GetPlaceOfMaxExistingCity(), c.place)
            << (c.bLeft ? "high-Z" : "low-Z") << " edge, column " << c.ceilx;
    }
    ListOfCities::Clear();
    EXPECT_EQ(ListOfCities::maxExistingCity, 0);
}

TEST(LevelCityRegistry, BusyCitiesAndTheTrackLink) {
    ListOfCities::Clear();
    auto* reg = ListOfCities::GetInstance();
    // The track code reaches the cities through this link, which must point to the registry once
    // the instance exists.
    EXPECT_EQ(Rail::GetCityLink(), reg);
    auto ci = std::make_shared<ListOfCities::CityInfo>();
    ci->clr = ColorOfTrain::Red;
    ci->directionToExit = -1;
    reg->listCities[ci->clr] = ci;
    EXPECT_FALSE(reg->CityIsBisy(ColorOfTrain::Red));
    // A colour without a city counts as busy, so a caller that asks before sending a train is held
    // back without a separate check for existence.
    EXPECT_TRUE(reg->CityIsBisy(ColorOfTrain::Yellow));  // no such city
    // A train count and the blocked flag each make the city busy on their own, so they are tested
    // one at a time.
    ci->countTrains = 1;
    EXPECT_TRUE(reg->CityIsBisy(ColorOfTrain::Red));
    ci->countTrains = 0;
    Rail::GetCityLink()->SetBlockedCity(ColorOfTrain::Red, true);
    EXPECT_TRUE(ci->blockedCity);
    EXPECT_TRUE(reg->CityIsBisy(ColorOfTrain::Red));
    Rail::GetCityLink()->SetBlockedCity(ColorOfTrain::Yellow, true);  // ignored
    EXPECT_EQ(reg->GetDirectionToExit(ColorOfTrain::Red), -1);
    // Zero means that there is no such city, as real cities use -1 or 1.
    EXPECT_EQ(reg->GetDirectionToExit(ColorOfTrain::Green), 0);
    ListOfCities::Clear();
    // Clearing must also drop the link, or the track code would go on using a registry that has
    // been emptied.
    EXPECT_EQ(Rail::GetCityLink(), nullptr);
}

TEST_F(LevelCities, SaveListInColourOrderWithTheCountdownLeft) {
    AddCities(2);
    City(ColorOfTrain::Yellow)->blockedCity = true;
    City(ColorOfTrain::Yellow)->countTrains = 2;
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    // The countdown lasts four seconds, so after one second about 3.0 should be saved. The
    // tolerance of 0.05 leaves room for whole frames.
    RunGame(1);
    std::vector<game::LevelSerializer::CityInfo> list;
    cities()->GetListCities(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].bLeft);
    EXPECT_FALSE(list[0].bIsQuarter);
    EXPECT_EQ(list[0].bRotation, 315);
    EXPECT_EQ(list[0].ceilx, 2);
    EXPECT_EQ(list[0].ceilz, 8);
    EXPECT_NEAR(list[0].fTimeTrain, 3.0, 0.05);
    EXPECT_FALSE(list[1].bLeft);
    EXPECT_EQ(list[1].ceilx, 4);
    EXPECT_TRUE(list[1].blocked);
    EXPECT_EQ(list[1].countTrains, 2);
    // Yellow has no countdown running, so its saved time is zero even though the city is blocked
    // and has trains.
    EXPECT_EQ(list[1].fTimeTrain, 0);
}

}  // namespace

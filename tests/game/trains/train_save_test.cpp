// The trains' and crash sites' part of the level save: a running train written, rebuilt by the
// controller and written again gives the same record, without its speed-up.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "train_fixture.h"

namespace {

using namespace trains_testing;
using game::LevelSerializer;

class TrainSave : public TrainTest {};

// The carriage's offset to the locomotive must be 0 in both records, so each side is checked
// against 0 and not against the other. Rail data must match exactly; the world position and
// heading are allowed a small rounding error.
void ExpectSameCarriage(const LevelSerializer::CarriageInfo& a,
                        const LevelSerializer::CarriageInfo& b) {
    EXPECT_EQ(a.iPrefabNum, b.iPrefabNum);
    EXPECT_EQ(a.prev_distance_locomotive, 0);
    EXPECT_EQ(b.prev_distance_locomotive, 0);
    EXPECT_EQ(a.position_on_rail, b.position_on_rail);
    EXPECT_EQ(a.cur_rail, b.cur_rail);
    EXPECT_EQ(a.direction_onrail, b.direction_onrail);
    EXPECT_EQ(a.length_of_end_point, b.length_of_end_point);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
    EXPECT_NEAR(a.ry, b.ry, 1e-3);
}

// A sped-up train, mid-way over a joint, reversed once (so that it runs backwards).
TEST_F(TrainSave, RunningTrainComesBackTheSameWithTheTemplateSpeed) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* loco = Train(line[2], 10, 1, 3, ColorOfTrain::Blue, 3, 5);
    // Waits for the reversal first, because the record must hold a direction of -1 for the later
    // comparison to prove that the sign is kept.
    ASSERT_TRUE(Until([&] { return loco->direction == -1; }, 20));
    loco->ClickSpeedUp();
    // Both conditions must hold in the same frame: a speed above 30 so that the restored speed
    // visibly differs, and a piece in blocked_rails_end so that the saved reservations are not an
    // empty list.
    ASSERT_TRUE(
        Until([&] { return loco->fCurSpeed > 30 && loco->blocked_rails_end.size() > 0; }, 10));
    // Read while the speed-up is active: these two fields hold the maximum and force that the
    // rebuilt train is expected to have.
    const float templateMax = loco->fPrevMaxSpeed, templateForce = loco->fPrevForce;

    const LevelSerializer::LocomotiveInfo first = loco->Serialize();
    // The record itself still carries the sped-up maximum of 60. The speed-up is dropped when the
    // train is rebuilt, not when it is written.
    EXPECT_EQ(first.fMaxSpeed, 60);
    EXPECT_EQ(first.m_curColor, ColorOfTrain::Blue);
    EXPECT_EQ(first.iPrefabNum, 3);
    EXPECT_EQ(first.direction, -1);
    ASSERT_EQ(first.listCarriages.size(), 3u);
    EXPECT_EQ(first.listCarriages[0].iPrefabNum, 5);
    EXPECT_FALSE(first.blocked_rails_end.empty());
    std::vector<int> locked, counts;
    for (Rail* r : line) {
        // Packs both locks into one number: with flags of 0 or 1, the beginning alone gives 2, the
        // end alone 1, both 3. A lock restored at the wrong end therefore shows up.
        locked.push_back(r->mLockBeg * 2 + r->mLockEnd);
        counts.push_back(r->m_iCountBlockedTrains);
    }

    // The old train has to be gone before the rebuild. Otherwise its reservations would mix with
    // the new ones, and the counts compared at the end would prove nothing.
    loco->DestroyAllTrain();
    app.Frames(1);
    for (Rail* r : line)
        ASSERT_EQ(r->m_iCountBlockedTrains, 0);
    ASSERT_TRUE(st->UnserializeTrain(first));
    // The rebuilt train is the newest, so it is the last entry of the list.
    LocomotiveScript* back = ListOfTrains::GetInstance()->listOfTrains.back().get();
    const LevelSerializer::LocomotiveInfo second = back->Serialize();

    EXPECT_EQ(second.fCurSpeed, templateMax);  // capped
    EXPECT_EQ(second.fMaxSpeed, templateMax);
    EXPECT_EQ(second.fForce, templateForce);
    EXPECT_EQ(second.iPrefabNum, first.iPrefabNum);
    EXPECT_EQ(second.full_distance, first.full_distance);
    EXPECT_EQ(second.position_on_rail, first.position_on_rail);
    EXPECT_EQ(second.cur_rail, first.cur_rail);
    EXPECT_EQ(second.direction_onrail, first.direction_onrail);
    EXPECT_EQ(second.direction, first.direction);
    EXPECT_EQ(second.blocked_rails_beg, first.blocked_rails_beg);
    EXPECT_EQ(second.blocked_rails_end, first.blocked_rails_end);
    EXPECT_EQ(second.blocked_rails_remove, first.blocked_rails_remove);
    EXPECT_EQ(second.length_of_end_point, first.length_of_end_point);
    EXPECT_EQ(second.m_curColor, first.m_curColor);
    EXPECT_EQ(second.curRailColor, first.curRailColor);
    EXPECT_NEAR(second.x, first.x, 1e-4);
    EXPECT_NEAR(second.z, first.z, 1e-4);
    EXPECT_NEAR(second.ry, first.ry, 1e-3);
    // Asserted, not just expected, because the loop below indexes both lists with the first one's
    // size.
    ASSERT_EQ(second.listCarriages.size(), first.listCarriages.size());
    for (size_t i = 0; i < first.listCarriages.size(); ++i)
        ExpectSameCarriage(first.listCarriages[i], second.listCarriages[i]);
    // The reservations are taken again.
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i]->mLockBeg * 2 + line[i]->mLockEnd, locked[i]) << i;
        EXPECT_EQ(line[i]->m_iCountBlockedTrains, counts[i]) << i;
    }
    // The colour must be on the model too, not only in the m_curColor field that the record
    // restores.
    EXPECT_EQ(back->colorPartOfLoco->sharedMaterial(), st->StationsColor2[3]);
    // It runs on from there.
    const float s = back->position_on_rail;
    app.Frames(1);
    EXPECT_NE(back->position_on_rail, s);
}

TEST_F(TrainSave, RestoredExpressHasItsSirenAndColourCycle) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    // The fifth argument makes this a multicolour train. Comparing the colour field alone would
    // miss its siren object and its scheduled colour change, so both are looked up on the rebuilt
    // train.
    LocomotiveScript* express = Train(line[2], 10, 1, 1, ColorOfTrain::multicolor);
    const LevelSerializer::LocomotiveInfo rec = express->Serialize();
    express->DestroyAllTrain();
    app.Frames(1);
    ASSERT_TRUE(st->UnserializeTrain(rec));
    LocomotiveScript* back = ListOfTrains::GetInstance()->listOfTrains.back().get();
    EXPECT_EQ(back->m_curColor, ColorOfTrain::multicolor);
    EXPECT_NE(back->transform()->Find("SirenaPlace/SirenaPrefab"), nullptr);
    EXPECT_TRUE(back->IsInvoking("SetMulticolor"));
}

TEST_F(TrainSave, SavedReservationsOfMissingPiecesAreSkipped) {
    std::vector<Rail*> line = Line315(3, 7, 2);
    LocomotiveScript* loco = Train(line[0], 12, 1, 0);
    LevelSerializer::LocomotiveInfo rec = loco->Serialize();
    loco->DestroyAllTrain();
    app.Frames(1);
    // Works out to 315909, a number that matches no piece on this line. The list below also holds
    // it with 1000000 added, 1315909, and neither form may leave an entry behind.
    const int nowhere = 315 * 1000 + 90 * 10 + 9;
    rec.blocked_rails_beg = {nowhere, 1000000 + nowhere};
    // Three entries, of which one survives: the repeated current rail is taken once and the
    // unknown piece is dropped. A second reservation for the repeat would leave the rail's count
    // at 2, and the piece would stay blocked after the train had gone.
    rec.blocked_rails_remove = {rec.cur_rail, rec.cur_rail, nowhere};
    ASSERT_TRUE(st->UnserializeTrain(rec));
    LocomotiveScript* back = ListOfTrains::GetInstance()->listOfTrains.back().get();
    EXPECT_TRUE(back->blocked_rails_beg.empty());
    EXPECT_EQ(back->blocked_rails_remove.size(), 1u);
    EXPECT_EQ(line[0]->m_iCountBlockedTrains, 1);
}

TEST_F(TrainSave, CrashSitesAndTheCollectors) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    // The two rails passed here are the pieces the site keeps blocked; they come back as the two
    // entries of blocked_rails_remove.
    st->AppendCrash(engine::Vector3(60, 0, 40), false, line[1], line[4]);
    Train(line[2], 5, 1, 1);
    LocomotiveScript* crashing = Train(line[0], 5, 1, 0, ColorOfTrain::Yellow);
    // From here this train is left out of the collected trains, so two trains on the line give one
    // record. It adds no second crash site either.
    crashing->SetCrashTrain(engine::Vector3(0));
    std::vector<LevelSerializer::CrashInfo> sites;
    std::vector<LevelSerializer::LocomotiveInfo> trains;
    ListOfTrains::GetInstance()->GetListCrashes(sites);
    ListOfTrains::GetInstance()->GetListTrains(trains);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(trains.size(), 1u);  // a crashing train is no longer saved
    EXPECT_EQ(sites[0].x, 60);
    ASSERT_EQ(sites[0].blocked_rails_remove.size(), 2u);

    // Rebuilt, the site takes the same pieces and raises no notice.
    ListOfTrains::GetInstance()->OnCrashFixed(
        engine::FindWithTag("Crash")->GetComponent<CrashInfo>());
    // The site is reported fixed while its object still exists, and only then destroyed. The zero
    // count below shows that its pieces were released before the rebuild takes them again.
    app.scene().Destroy(engine::FindWithTag("Crash"));
    app.Frames(1);
    EXPECT_EQ(line[1]->m_iCountBlockedTrains, 0);
    // Taken before the rebuild, since the original crash may already have been counted; only a
    // change after this point matters.
    const int notices = events->crashed;
    ASSERT_TRUE(st->UnserializeCrash(sites[0]));
    std::vector<LevelSerializer::CrashInfo> again;
    ListOfTrains::GetInstance()->GetListCrashes(again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].blocked_rails_remove, sites[0].blocked_rails_remove);
    EXPECT_EQ(again[0].x, 60);
    EXPECT_EQ(line[1]->m_iCountBlockedTrains, 1);
    EXPECT_EQ(events->crashed, notices);
}

}  // namespace

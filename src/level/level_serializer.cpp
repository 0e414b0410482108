#include "level/level_serializer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "level/level_save_check.h"
#include "level/level_save_file.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "level/station.h"
#include "platform/nrbf/file.h"
#include "platform/nrbf/writer.h"
#include "progress/game_money.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/list_of_trains.h"

namespace game {

namespace {

constexpr float kMinSecondsToDeparture = 0.5f;

// The level save (its destination) that this run is done with and never resumes again until it
// writes a newer one: the one it resumed (kept aside as the recovery copy, so that a failed save
// or a kill loses nothing), or one whose deletion or move aside failed. Empty for none.
std::string g_doneWith;
bool g_deletionAsked = false;

std::string ResumedPath() {
    return LevelSerializer::destination() + ".resumed";
}

// Whether this run may resume a level save: what the writer had queued is on disk, and it is not
// done with what is there.
bool NotDoneWith() {
    engine::FlushDataFiles();
    if (g_deletionAsked) {
        g_deletionAsked = false;
        // A failed deletion has been said by the file layer; what stayed is done with all the same.
        const bool stayed = !engine::FlushDataFile(LevelSerializer::destination()) ||
                            !engine::FlushDataFile(ResumedPath());
        g_doneWith = stayed ? LevelSerializer::destination() : std::string();
    }
    return g_doneWith != LevelSerializer::destination();
}

// The file to resume: the level save, else the recovery copy of one resumed by a run that was
// killed or could not save; empty when there is neither.
std::string SaveToResume() {
    for (const std::string& p : {LevelSerializer::destination(), ResumedPath()})
        if (engine::FileExists(p)) return p;
    return {};
}

// Takes back everything a restore built so far: the registries' entries, the counters and the
// objects made since `firstObject`, so that the level script prepares a fresh level.
void Undo(engine::Scene& scene, size_t firstObject) {
    ListOfRails* rails = ListOfRails::GetInstance();
    rails->railsQuarter.clear();
    rails->railsStraight.clear();
    ListOfTrains* trains = ListOfTrains::GetInstance();
    trains->listOfTrains.clear();
    trains->listOfCrashes.clear();
    ListOfCities::Clear();
    startup::listOfBisyTrains.fill(0);
    startup::iCountBisyTrains = 0;
    startup::bitmaskCurrentTimeSpawnTrain = 0;
    std::vector<engine::GameObject*> made;
    for (size_t i = firstObject; i < scene.objects().size(); ++i)
        made.push_back(scene.objects()[i].get());
    // Inactive at once: nothing of it moves or touches anything in the rest of this frame.
    for (engine::GameObject* g : made) {
        g->SetActive(false);
        scene.Destroy(g);
    }
}

// Waiting trains and countdowns, after everything else stands (a countdown sets its city's bit,
// which the counters' reset would otherwise clear again).
void RestoreDepartures(const LevelSerializer::Serial& s) {
    auto& waiting = startup::listOfBisyTrains;
    if (s.listOfBisyTrains)
        std::copy(s.listOfBisyTrains->begin(), s.listOfBisyTrains->end(), waiting.begin());
    startup::iCountBisyTrains = 0;
    startup::bitmaskCurrentTimeSpawnTrain = 0;
    waiting[0] = 0;
    ListOfCities* cities = ListOfCities::GetInstance();
    for (size_t c = 1; c < waiting.size(); ++c) {
        ListOfCities::CityInfo* ci = cities->GetCity(static_cast<ColorOfTrain>(c));
        // A train queued at a city that is not there could never leave.
        if (waiting[c] < 0 || !ci) waiting[c] = 0;
        startup::iCountBisyTrains += waiting[c];
        if (waiting[c] > 0 && ci->station) ci->station->appendBisyTrain(waiting[c]);
    }
    for (size_t i = 0; i < s.cityInfo.size(); ++i) {
        ListOfCities::CityInfo* ci = cities->GetCity(static_cast<ColorOfTrain>(i + 1));
        if (ci && ci->station && s.cityInfo[i].fTimeTrain > 0)
            ci->station->showTimeTrain(s.cityInfo[i].fTimeTrain);
    }
}

// Builds the level of a checked record; false (and nothing left built) when a part refused.
bool Rebuild(startup& st, const LevelSerializer::Serial& s) {
    engine::Scene& scene = *st.scene();
    const size_t firstObject = scene.objects().size();
    ListOfCities* cities = ListOfCities::GetInstance();
    ListOfRails* rails = ListOfRails::GetInstance();
    // Cities first, in colour order and before any other piece: they get their colours and
    // their pieces' keys back, and nothing stands in their way.
    for (size_t i = 0; i < s.cityInfo.size(); ++i) {
        const LevelSerializer::CityInfo& c = s.cityInfo[i];
        st.AppendNewCity(c.bLeft, c.bIsQuarter, c.bRotation, c.ceilx, c.ceilz);
        ListOfCities::CityInfo* ci = cities->GetCity(static_cast<ColorOfTrain>(i + 1));
        if (static_cast<size_t>(ListOfCities::maxExistingCity) != i + 1 || !ci || !ci->cityRail ||
            !ci->outputRail) {
            Undo(scene, firstObject);
            return false;
        }
        ci->blockedCity = c.blocked;
        ci->countTrains = c.countTrains;
    }
    bool whole = true;
    for (const RailInfo& r : s.railInfo)
        whole = whole && st.AppendRail(r.ceilx, r.ceilz, r.rotation, r.isQuarter,
                                       static_cast<ListOfRails::TypeOfRails>(r.iType));
    if (whole) {
        for (const ActiveSwitchInfo& a : s.activeSwitchInfo)
            rails->SetActiveSwitch(a);
    }
    for (size_t i = 0; whole && i < s.crashInfo.size(); ++i)
        whole = st.UnserializeCrash(s.crashInfo[i]);
    for (size_t i = 0; whole && i < s.locoInfo.size(); ++i)
        whole = st.UnserializeTrain(s.locoInfo[i]);
    // No city may have lost a piece to a later one.
    for (const auto& [clr, ci] : cities->listCities) {
        Rail* out = ci->outputRail.get();
        whole = whole && out &&
                rails->GetRail(ci->ceilx, ci->ceilz, ci->rotation, ci->isQuarter) == out;
    }
    if (!whole) {
        Undo(scene, firstObject);
        return false;
    }
    RestoreDepartures(s);
    if (s.stageNextTrain != 0) {
        st.whenNextTrain = s.whenNextTrain;
    } else {
        st.whenNextTrain = static_cast<float>(engine::Time::time) +
                           std::max(s.whenNextTrain, kMinSecondsToDeparture);
    }
    st.stageNextTrain = s.stageNextTrain;
    st.paramMulticolorExpress = s.paramMulticolorExpress;
    return true;
}

}  // namespace

std::string LevelSerializer::destination() {
    return engine::Application::DataFile("save_level.dat");
}

std::optional<LevelSerializer::Serial> LevelSerializer::GetSerial(const startup& st) {
    if (!GameMoney::GetInstance().hasGoal()) return std::nullopt;
    Serial s;
    ListOfRails::GetInstance()->GetListRails(s.railInfo);
    ListOfRails::GetInstance()->GetListActiveSwitch(s.activeSwitchInfo);
    ListOfCities::GetInstance()->GetListCities(s.cityInfo);
    ListOfTrains::GetInstance()->GetListCrashes(s.crashInfo);
    ListOfTrains::GetInstance()->GetListTrains(s.locoInfo);
    s.listOfBisyTrains =
        std::vector<int32_t>(startup::listOfBisyTrains.begin(), startup::listOfBisyTrains.end());
    s.stageNextTrain = st.stageNextTrain;
    s.whenNextTrain = st.stageNextTrain != 0
                          ? st.whenNextTrain
                          : st.whenNextTrain - static_cast<float>(engine::Time::time);
    s.paramMulticolorExpress = st.paramMulticolorExpress;
    return s;
}

bool LevelSerializer::Serialize(startup& st) {
    std::optional<Serial> s = GetSerial(st);
    if (!s) return false;
    // The level is still being played: whatever save of it is on disk, this one or (should this
    // one fail) the copy it was resumed from, is its save again. The copy goes once this one is
    // on disk. A failure is said by the file layer, once until saving works again.
    g_doneWith.clear();
    g_deletionAsked = false;
    return nrbf::SaveFile(destination(), LevelSaveToDocument(*s), ResumedPath()).ok();
}

bool LevelSerializer::UnSerialize(startup& st) {
    if (!NotDoneWith()) return false;
    std::string path = SaveToResume();
    if (path.empty()) return false;
    // Only into an empty level, as at the level start: a refused restore clears the registries.
    if (ListOfCities::maxExistingCity != 0 || !ListOfRails::GetInstance()->railsQuarter.empty() ||
        !ListOfRails::GetInstance()->railsStraight.empty() ||
        ListOfTrains::GetInstance()->IsEmptyField() != 0)
        return false;
    // A file that does not map or describes no level we can build is damaged: the file layer
    // keeps it aside, says so, and falls back on the backup when that one passes.
    std::optional<Serial> read;
    auto readFile = [&](const std::string& p) {
        return nrbf::ReadSaveFile(p, [&](const nrbf::Document& doc) -> nrbf::Status {
            nrbf::Result<Serial> s = LevelSaveFromDocument(doc);
            if (!s) return nrbf::Error{s.error()};
            std::string problem =
                LevelSaveProblem(*s, st.prefabLocomotives.size(), st.prefabCarriage.size());
            if (!problem.empty()) return nrbf::Error{problem};
            read = std::move(*s);
            return nrbf::Status::Ok();
        });
    };
    engine::DataFileRead file = readFile(path);
    // The level save wins over a recovery copy (the move aside on success replaces it), unless
    // neither it nor its backup can be read at all.
    if ((file.state == engine::DataFileState::Missing ||
         file.state == engine::DataFileState::Damaged) &&
        path == destination() && engine::FileExists(ResumedPath())) {
        path = ResumedPath();
        file = readFile(path);
    }
    if (file.state == engine::DataFileState::Missing ||
        file.state == engine::DataFileState::Damaged || !read)
        return false;
    if (read->cityInfo.empty()) {
        RemoveLevelSave();
        return false;
    }
    if (!Rebuild(st, *read)) {
        RemoveLevelSave();
        const std::string bad = engine::BadPath(path);
        if (auto bytes = nrbf::Write(LevelSaveToDocument(*read)))
            engine::WriteFileAtomic(bad, *bytes);
        std::fprintf(stderr,
                     "railwright: cannot restore %s (a part of the level was refused); kept it "
                     "as %s; starting the level afresh\n",
                     path.c_str(), bad.c_str());
        return false;
    }
    // A save is used once: the file is moved aside as the recovery copy, which stays until the
    // level leaves a newer save or ends. Where it cannot be moved (a read-only folder) it is left
    // as it is; either way this run never resumes it again.
    g_doneWith = destination();
    if (path == destination() && engine::RenameReplace(path, ResumedPath())) {
        std::error_code ignored;
        std::filesystem::remove(engine::BackupPath(path), ignored);
    }
    return true;
}

void LevelSerializer::RemoveLevelSave() {
    engine::RemoveDataFileLater(destination());
    engine::RemoveDataFileLater(ResumedPath());
    g_deletionAsked = true;
}

bool LevelSerializer::isExist() {
    if (!NotDoneWith()) return false;
    for (const std::string& p : {destination(), ResumedPath()}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(p, ec);
        if (!ec && size > 0) return true;
    }
    return false;
}

}  // namespace game

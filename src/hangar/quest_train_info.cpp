/*
 * Keeps the restoration progress and the locomotive catalogue in static state and carries them
 * between the save file, the shop and the models in the hangar. Deserialize comes first: it loads
 * the progress, then the catalogue, then compares the two. A purchase goes through
 * AppendDetailAndSerialize, which records the detail, may finish the group and saves. Serialize
 * takes a new snapshot only while no level is saved, and RestoreFromDestination2 returns to that
 * snapshot. The current group is worked out from the finished flags each time it is asked for.
 */
#include "hangar/quest_train_info.h"

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_progress_file.h"
#include "level/level_serializer.h"
#include "platform/nrbf/file.h"
#include "progress/game_money.h"
#include "progress/google_play_manager.h"

namespace game {

namespace {

using Train = QuestTrainInfo::Train;
using TrainPart = QuestTrainInfo::TrainPart;

// Existing entries are left as they are; only absent groups get an empty record, in both the
// current progress and the snapshot.
void AddMissingGroups(QuestProgress& p) {
    for (const std::string& g : QuestGroups()) {
        p.currentProgress.try_emplace(g);
        p.prevProgress.try_emplace(g);
    }
}

// Reads the progress file (or its backup); none when it is missing, or damaged without a whole
// backup (the file layer keeps it aside and says so).
std::optional<QuestProgress> ReadProgressFile(const std::string& path) {
    QuestProgress loaded;
    engine::DataFileRead read = nrbf::ReadSaveFile(path, [&](const nrbf::Document& doc) {
        // Parsed into a scratch object, so a document that fails halfway leaves nothing in
        // `loaded` if the backup is read next.
        QuestProgress candidate;
        nrbf::Status st = QuestProgressFromDocument(doc, candidate);
        if (st) loaded = std::move(candidate);
        return st;
    });
    if (read.state == engine::DataFileState::Ok || read.state == engine::DataFileState::FromBackup)
        return loaded;
    return std::nullopt;
}

void CompleteCoveredGroups(QuestProgress& p) {
    for (auto& [name, g] : p.currentProgress) {
        if (g.isFinished) continue;
        const Train* t = QuestTrainInfo::FindTrain(name);
        // Distinct names are counted, so a repeated entry does not help: with 5 parts, a list of 5
        // names holding one twice gives 4 and the group stays open. A train without parts counts
        // as covered at once.
        if (!t || g.DistinctCount() < t->parts.size()) continue;
        g.listOfDetail.clear();
        g.isFinished = true;
        g.mainMedal = t->Medal;
    }
}

void SetActive(engine::Transform* t, const char* child, bool on) {
    if (engine::Transform* c = t ? t->Find(child) : nullptr) c->gameObject()->SetActive(on);
}

// "Add" and "good" shown, "bad" hidden, on one node.
void ShowRestored(engine::Transform* node) {
    if (engine::Transform* add = node->Find("Add")) {
        add->gameObject()->SetActive(true);
        return;
    }
    SetActive(node, "good", true);
    SetActive(node, "bad", false);
}

}  // namespace

std::string QuestTrainInfo::destination_new() {
    return engine::Application::DataFile("quest_progress.dat");
}

// The pointer leads into questTrainsInfo, so it must not be kept across LoadCatalogue or
// InitDefault.
const Train* QuestTrainInfo::FindTrain(const std::string& name) {
    if (!questTrainsInfo) return nullptr;
    for (const Train& t : *questTrainsInfo)
        if (t.Name == name) return &t;
    return nullptr;
}

void QuestTrainInfo::LoadCatalogue() {
    std::optional<std::string> path;
    if (s_catalogue.ends_with(".json"))
        path = s_catalogue;
    else
        path = engine::Resources::FindFile(s_catalogue, {".json"});
    std::optional<std::string> text = path ? engine::ReadFileText(*path) : std::nullopt;
    std::string error = "missing";
    std::optional<std::vector<Train>> trains;
    if (text) trains = ParseCatalogue(*text, error);
    if (!trains) {
        engine::Resources::ReportMissing("hangar catalogue (" + error + ")", s_catalogue);
        // An empty catalogue stands in for an unusable one: FindTrain then returns null and no
        // group can be completed.
        trains.emplace();
    }
    questTrainsInfo = std::move(trains);
}

void QuestTrainInfo::Deserialize() {
    // Progress converted from older files but not written is kept for this run.
    const bool unwritten = QuestTrainInfoFromOldToNewFormat::CheckAndCopyFromOldToNew();
    // A readable new file replaces even converted progress. Blank progress is made only when
    // neither is there, so the lines below can rely on a value.
    if (auto read = ReadProgressFile(destination_new()))
        questProgress = std::move(*read);
    else if (!unwritten)
        questProgress = QuestProgress();
    AddMissingGroups(*questProgress);
    LoadCatalogue();
    // Needs the catalogue loaded just before, for the part counts. The result is not written here;
    // it reaches the file with the next save.
    CompleteCoveredGroups(*questProgress);
}

bool QuestTrainInfo::WriteFile() {
    // A failure is said by the file layer, once until saving works again.
    return questProgress &&
           nrbf::SaveFile(destination_new(), QuestProgressToDocument(*questProgress)).ok();
}

bool QuestTrainInfo::Serialize() {
    if (!questProgress) return false;
    if (!LevelSerializer::isExist()) {
        questProgress->SavePrevState();
        GameMoney::GetInstance().SaveMoneyOnBegLevelAndSaveFile();
    }
    return WriteFile();
}

void QuestTrainInfo::InitDefault() {
    questProgress.reset();
    questTrainsInfo.reset();
    engine::RemoveDataFileLater(destination_new());
}

std::string QuestTrainInfo::GetCurrentNameOfTrain() {
    const std::vector<std::string>& groups = QuestGroups();
    // The last group is left out of the loop because it is the answer when all the others are
    // finished. Without loaded progress the first group is returned.
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        const oneGroupProgress* g = nullptr;
        if (questProgress) {
            auto it = questProgress->currentProgress.find(groups[i]);
            if (it != questProgress->currentProgress.end()) g = &it->second;
        }
        if (!g || !g->isFinished) return groups[i];
    }
    return groups.back();
}

std::optional<TrainPart> QuestTrainInfo::GetNextDetailPart(const Train& curTrain,
                                                           const std::vector<TrainPart>& shown) {
    const oneGroupProgress* g = nullptr;
    if (questProgress) {
        auto it = questProgress->currentProgress.find(curTrain.Name);
        if (it != questProgress->currentProgress.end()) g = &it->second;
    }
    for (const TrainPart& part : curTrain.parts) {
        if (g && g->Has(part.Name)) continue;
        bool onScreen = false;
        for (const TrainPart& s : shown)
            onScreen = onScreen || s.Name == part.Name;
        if (!onScreen) return part;
    }
    return std::nullopt;
}

void QuestTrainInfo::AppendDetailAndSerialize(const std::string& szTrainName,
                                              const std::string& szDetailname) {
    if (!questProgress) Deserialize();
    oneGroupProgress& g = questProgress->currentProgress[szTrainName];
    if (g.isFinished) return;
    g.listOfDetail.push_back(szDetailname);
    const Train* t = FindTrain(szTrainName);
    if (t && g.DistinctCount() >= t->parts.size()) {
        // A finished group keeps no list: the flag stands for all its details, and later calls
        // return early, so the achievement is posted once per completion.
        g.listOfDetail.clear();
        g.isFinished = true;
        g.mainMedal = t->Medal;
        GooglePlayManager::PostAchievements(t->Name);
    }
    Serialize();
}

void QuestTrainInfo::RestoreFromDestination2() {
    if (!questProgress) Deserialize();
    questProgress->RestorePrevState();
    AddMissingGroups(*questProgress);
    QuestManager::s_szObjectName = GetCurrentNameOfTrain();
    // Serialize would not do here: with no level saved it would take a new snapshot and record the
    // level's starting money again.
    WriteFile();
    updateMinMoneyValue();
}

void QuestTrainInfo::OnLevelWon() {
    if (!questProgress) Deserialize();
    // Serialize takes the snapshot only when no level is saved, so the won level's save must
    // already be gone for the purchases to become final.
    Serialize();
}

void QuestTrainInfo::updateMinMoneyValue() {
    int32_t lowest = kNoDetail;
    const std::string name = GetCurrentNameOfTrain();
    const Train* t = FindTrain(name);
    const oneGroupProgress* g = nullptr;
    if (questProgress) {
        auto it = questProgress->currentProgress.find(name);
        if (it != questProgress->currentProgress.end()) g = &it->second;
    }
    if (t && !(g && g->isFinished)) {
        int looked = 0;
        for (const TrainPart& part : t->parts) {
            if (g && g->Has(part.Name)) continue;
            // Only the first three unfitted details count, as many as QuestLevel8::ShowCards asks
            // for. Unfitted prices 500, 300, 1000000 and 200 give 300: the free one cannot lower
            // the minimum, and the fourth ends the loop unread.
            if (++looked > 3) break;
            lowest = std::min(lowest, part.Price);
        }
    }
    engine::PlayerPrefs::SetInt(kMinMoneyValue, lowest);
}

int32_t QuestTrainInfo::GetminMoneyValue() {
    return engine::PlayerPrefs::GetInt(kMinMoneyValue, kNoDetail);
}

void QuestTrainInfo::ClearminMoneyValue() {
    // The money must exceed the price by more than 100: a price of 300 is cleared at 401 but kept
    // at 400.
    if (GetminMoneyValue() < GameMoney::GetInstance().GetMoney() - 100)
        engine::PlayerPrefs::SetInt(kMinMoneyValue, kNoDetail);
}

void QuestTrainInfo::InitTrains(engine::Transform* Angar) {
    if (!Angar || !questProgress) return;
    const std::string& group = QuestManager::s_szObjectName;
    auto it = questProgress->currentProgress.find(group);
    if (it == questProgress->currentProgress.end()) return;
    engine::Transform* model = Angar->Find(group);
    if (!model) return;
    // Empty for a finished group, so nothing is switched here; InitAllGoodTrain shows a whole
    // model.
    for (const std::string& detail : it->second.listOfDetail) {
        if (engine::Transform* node = model->Find(detail)) ShowRestored(node);
    }
}

void QuestTrainInfo::InitAllGoodTrain(engine::Transform* train) {
    if (!train) return;
    auto apply = [](engine::Transform* t) {
        engine::GameObject* g = t->gameObject();
        if (g->name == "Add" || g->name == "good") g->SetActive(true);
        if (g->name == "bad") g->SetActive(false);
    };
    // Two levels deep, which reaches the "Add", "good" and "bad" nodes inside each detail.
    for (engine::Transform* child : train->children()) {
        apply(child);
        for (engine::Transform* grandchild : child->children())
            apply(grandchild);
    }
}

}  // namespace game

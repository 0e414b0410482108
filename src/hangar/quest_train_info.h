#pragma once
// The hangar's model: the catalogue of restorable locomotives (the resource
// "questSettings/settings", JSON, read only), the player's restoration progress (the file
// "quest_progress.dat" in the data folder) with its between-levels snapshot, and the price of the
// cheapest detail to come (the preference "MinMoneyValue").
//
// Static state for the whole run. Details bought between levels are final; details bought while
// a level is saved stay provisional until that level ends, so restarting it rolls money and
// details back together (Serialize and RestoreFromDestination2). A won level makes them final
// too (OnLevelWon).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hangar/quest_progress.h"

namespace engine {
class Transform;
}

namespace game {

class QuestTrainInfo {
  public:
    // Catalogue records.
    struct TrainPart {
        std::string Name;  // unique within its locomotive; also its object's name in the model
        int32_t Price = 0;
        // A price above 999999 marks a detail given for nothing.
        bool IsFree() const { return Price > 999999; }
        bool operator==(const TrainPart&) const = default;
    };
    struct Train {
        std::string Name;              // group key; the model is "questModels/" + Name
        std::string Medal;             // awarded when complete
        std::string Rails;             // track model "questModels/" + Rails
        std::vector<TrainPart> parts;  // in the order they are offered
    };
    struct List_of_Trains {
        std::vector<Train> Trains;
    };

    static constexpr const char* kMinMoneyValue = "MinMoneyValue";
    static constexpr int32_t kNoDetail = 999999;

    static inline std::optional<std::vector<Train>> questTrainsInfo;
    static inline std::optional<QuestProgress> questProgress;
    // Full path of "quest_progress.dat" in the current data folder.
    static std::string destination_new();
    // Where the catalogue comes from: the resource path, or (tests) a file path ending ".json".
    static inline std::string s_catalogue = "questSettings/settings";

    // Migrates older files, loads or creates the progress (every group present), loads the
    // catalogue and marks complete any group whose details cover its locomotive.
    static void Deserialize();
    // Snapshot (and the next level's start money) when no level is saved, then writes the file.
    // False when the file could not be written.
    static bool Serialize();
    // Forgets the catalogue and progress and deletes the file (a new game).
    static void InitDefault();
    // The group being restored: the first unfinished of Quest2..Quest4, else "Quest5".
    static std::string GetCurrentNameOfTrain();
    // The first detail of curTrain neither fitted nor among `shown` (the cards on screen); none
    // when every detail is one or the other.
    static std::optional<TrainPart> GetNextDetailPart(const Train& curTrain,
                                                      const std::vector<TrainPart>& shown);
    static void AppendDetailAndSerialize(const std::string& szTrainName,
                                         const std::string& szDetailname);
    // A level restart: progress back to the snapshot, written without a new snapshot.
    static void RestoreFromDestination2();
    // A level won: its provisional purchases become final (snapshot and write).
    static void OnLevelWon();
    static void updateMinMoneyValue();
    static int32_t GetminMoneyValue();
    static void ClearminMoneyValue();
    // Shows the current group's fitted details on its model under Angar.
    static void InitTrains(engine::Transform* Angar);
    // Shows a model fully restored.
    static void InitAllGoodTrain(engine::Transform* train);

    // The catalogue train of that name, or null.
    static const Train* FindTrain(const std::string& name);
    // Parses catalogue JSON; none (and why in error) when it is not one.
    static std::optional<std::vector<Train>> ParseCatalogue(const std::string& json,
                                                            std::string& error);

  private:
    static void LoadCatalogue();
    static bool WriteFile();
};

// Converts the progress files of older versions ("quest_save.dat", "quest_save2.dat", JSON) once.
class QuestTrainInfoFromOldToNewFormat {
  public:
    // Runs at the start of every QuestTrainInfo::Deserialize. Writes "quest_progress.dat" first
    // and deletes the old files only once that succeeded; never replaces a non-empty new file.
    // True when it converted progress into QuestTrainInfo::questProgress but could not write it
    // (the old files then stay for the next start).
    static bool CheckAndCopyFromOldToNew();
    // The "NameView" of every repaired part of every in-game train of an old file.
    static std::optional<std::vector<std::string>> ReadOldFile(const std::string& json,
                                                               std::string& error);
};

}  // namespace game

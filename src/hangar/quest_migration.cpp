#include <span>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "hangar/quest_train_info.h"

namespace game {

namespace {

constexpr const char* kOldCurrent = "quest_save.dat";
constexpr const char* kOldPrevious = "quest_save2.dat";

bool NonEmpty(const std::string& path) {
    auto bytes = engine::ReadFileBytes(path);
    return bytes && !bytes->empty();
}

// The names of an old file; none when it is damaged, which the file layer then keeps aside
// (as ".bad") and reports.
std::optional<std::vector<std::string>> ReadOld(const std::string& path) {
    std::optional<std::vector<std::string>> names;
    engine::DataFileRead read =
        engine::ReadDataFile(path, [&](std::span<const uint8_t> bytes) -> std::string {
            std::string error;
            names = QuestTrainInfoFromOldToNewFormat::ReadOldFile(
                std::string(bytes.begin(), bytes.end()), error);
            return names ? "" : error;
        });
    if (read.state == engine::DataFileState::Ok || read.state == engine::DataFileState::FromBackup)
        return names;
    return std::nullopt;
}

}  // namespace

bool QuestTrainInfoFromOldToNewFormat::CheckAndCopyFromOldToNew() {
    const std::string oldCurrent = engine::Application::DataFile(kOldCurrent);
    const std::string oldPrevious = engine::Application::DataFile(kOldPrevious);
    engine::FlushDataFiles();
    if (!NonEmpty(oldCurrent)) return false;
    if (NonEmpty(QuestTrainInfo::destination_new())) {
        // Converted before, and the old files outlived it: the new file holds the progress.
        engine::RemoveDataFileLater(oldCurrent);
        engine::RemoveDataFileLater(oldPrevious);
        return false;
    }
    auto current = ReadOld(oldCurrent);
    if (!current) return false;
    QuestProgress p;
    p.currentProgress["Quest2"].listOfDetail = std::move(*current);
    oneGroupProgress& prev = p.prevProgress["Quest2"];
    const bool hasPrevious = NonEmpty(oldPrevious);
    if (hasPrevious) {
        if (auto names = ReadOld(oldPrevious)) prev.listOfDetail = std::move(*names);
    }
    QuestTrainInfo::questProgress = std::move(p);
    // Only once the new file is on disk may the old ones go.
    if (!QuestTrainInfo::Serialize() || !engine::FlushDataFile(QuestTrainInfo::destination_new()))
        return true;
    engine::RemoveDataFileLater(oldCurrent);
    if (hasPrevious) engine::RemoveDataFileLater(oldPrevious);
    return false;
}

}  // namespace game

#pragma once
// The restoration progress: per locomotive ("group", keyed by its name such as "Quest2") the
// details fitted so far, and a snapshot of it taken between levels.

#include <map>
#include <string>
#include <vector>

namespace game {

class oneGroupProgress {
  public:
    // Names of the fitted details; a name may appear twice and counts once.
    std::vector<std::string> listOfDetail;
    bool isFinished = false;  // complete; listOfDetail is then empty
    std::string mainMedal;    // the locomotive's medal once complete, else empty

    oneGroupProgress Clone() const { return *this; }
    // How many different details are fitted.
    size_t DistinctCount() const;
    bool Has(const std::string& detail) const;
    bool operator==(const oneGroupProgress&) const = default;
};

using GroupProgressMap = std::map<std::string, oneGroupProgress>;

class QuestProgress {
  public:
    GroupProgressMap currentProgress;
    // The state of currentProgress the last time progress was saved with no level in progress.
    GroupProgressMap prevProgress;

    void SavePrevState() { prevProgress = currentProgress; }
    void RestorePrevState() { currentProgress = prevProgress; }
    bool operator==(const QuestProgress&) const = default;
};

// The four groups, in the order they are restored.
inline const std::vector<std::string>& QuestGroups() {
    static const std::vector<std::string> groups = {"Quest2", "Quest3", "Quest4", "Quest5"};
    return groups;
}

}  // namespace game

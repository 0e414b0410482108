// libFuzzer target for the hangar's JSON readers: the catalogue ("questSettings/settings") and
// the progress files of older versions ("quest_save.dat", "quest_save2.dat"). Whatever the text,
// each gives its records or a reason, never an exception or a crash.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hangar/quest_train_info.h"

namespace {
constexpr const char* kName = "catalogue_fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto trains = game::QuestTrainInfo::ParseCatalogue(text, error);
    if (!trains && error.empty()) fuzz::Fail(kName, "catalogue refused without a reason");
    error.clear();
    auto names = game::QuestTrainInfoFromOldToNewFormat::ReadOldFile(text, error);
    if (!names && error.empty()) fuzz::Fail(kName, "old progress refused without a reason");
    return 0;
}

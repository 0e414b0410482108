// libFuzzer target for "quest_progress.dat": whatever the bytes, reading gives the hangar's
// progress or one line of error; and the progress written and read again is the same progress,
// written to the same bytes.

#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "hangar/quest_progress_file.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {
constexpr const char* kName = "quest_progress_fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nrbf::ReadOptions options = fuzz::SaveFileOptions(size);
    auto doc = nrbf::Read(std::span(data, size), options);
    if (!doc) return 0;
    game::QuestProgress progress;
    if (nrbf::Status st = game::QuestProgressFromDocument(*doc, progress); !st) {
        if (st.error().empty()) fuzz::Fail(kName, "progress refused without a message");
        if (!(progress == game::QuestProgress())) fuzz::Fail(kName, "refused, yet changed");
        return 0;
    }
    for (const auto& [name, g] : progress.currentProgress)
        (void)g.DistinctCount();
    auto bytes = nrbf::Write(game::QuestProgressToDocument(progress));
    if (!bytes) fuzz::Fail(kName, "the progress does not write", bytes.error());
    auto reread = nrbf::Read(*bytes, options);
    if (!reread) fuzz::Fail(kName, "the progress we wrote does not read", reread.error());
    game::QuestProgress again;
    if (nrbf::Status st = game::QuestProgressFromDocument(*reread, again); !st)
        fuzz::Fail(kName, "the progress we wrote does not map back", st.error());
    if (!(again == progress)) fuzz::Fail(kName, "the progress changes on the way through");
    if (nrbf::Write(game::QuestProgressToDocument(again)).value_or({}) != *bytes)
        fuzz::Fail(kName, "writing the progress is not stable");
    return 0;
}

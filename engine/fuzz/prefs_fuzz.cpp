// libFuzzer target for the preferences file: whatever the bytes, the check accepts or refuses
// them without a crash or undefined behaviour (numbers of any size, any nesting, any encoding);
// and a file it accepts loads, saves to a file it accepts too, and saves again to the same bytes.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/prefs/player_prefs.h"

namespace {
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "prefs_fuzz: %s\n", what);
    std::abort();
}

// A data folder of the fuzzer's own, removed when it exits.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        char name[] = "/tmp/prefs_fuzz-XXXXXX";
        path = ::mkdtemp(name) ? name : "/tmp";
        engine::Application::InitDataPath(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (path != "/tmp") std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder;
    if (!engine::PlayerPrefs::IsValidFile(std::span(data, size))) return 0;
    const std::string file = engine::PlayerPrefs::FilePath();
    if (!engine::WriteFileAtomic(file, data, size).ok) Fail("cannot write the input");
    engine::PlayerPrefs::Reload();
    (void)engine::PlayerPrefs::HasKey("Sound");
    if (!engine::FileExists(file)) Fail("an accepted file was kept aside");
    if (!engine::PlayerPrefs::Save()) Fail("cannot save");
    auto saved = engine::ReadFileBytes(file);
    if (!saved || !engine::PlayerPrefs::IsValidFile(*saved)) Fail("our own file is refused");
    engine::PlayerPrefs::Reload();
    if (!engine::PlayerPrefs::Save()) Fail("cannot save again");
    if (engine::ReadFileBytes(file) != saved) Fail("saving is not stable");
    return 0;
}

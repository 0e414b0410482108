// libFuzzer target for the recording reader: whatever the text, parsing gives a recording or one
// line of error; a recording holds only what a run can replay (frame steps from 0 to 10 s, known
// event types, a screen of a sane size); and what the recorder writes of it reads back the same.

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <string>

#include "engine/app/recording.h"

namespace {
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "recording_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The file the recorder writes to, removed when the fuzzer exits.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        char name[] = "/tmp/recording_fuzz-XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        path = name;
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};
const std::string& Scratch() {
    static const ScratchFile file;
    return file.path;
}

bool SameEvents(const engine::RecordedFrame& a, const engine::RecordedFrame& b) {
    if (a.dt != b.dt || a.input.size() != b.input.size() || a.app.size() != b.app.size())
        return false;
    for (size_t i = 0; i < a.input.size(); ++i) {
        const auto &x = a.input[i], &y = b.input[i];
        if (x.type != y.type || x.x != y.x || x.y != y.y || x.code != y.code || x.text != y.text)
            return false;
    }
    for (size_t i = 0; i < a.app.size(); ++i) {
        const auto &x = a.app[i], &y = b.app[i];
        if (x.type != y.type || x.width != y.width || x.height != y.height) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most inputs get the header, so that the fuzzer spends its time on the lines after it.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] != 'r') text = "railwright-recording 1\n" + text;
    std::string error;
    auto rec = engine::Recording::Parse(text, "fuzz.rec", error);
    if (!rec) {
        if (error.empty() || error.find('\n') != std::string::npos)
            Fail("not one line of error", error);
        return 0;
    }
    if (rec->width < 1 || rec->height < 1) std::abort();
    for (const auto& f : rec->frames) {
        if (!(f.dt >= 0 && f.dt < 10)) std::abort();
        for (const auto& e : f.input)
            if (static_cast<int>(e.type) > static_cast<int>(engine::InputEvent::Type::Text))
                std::abort();
        for (const auto& a : f.app)
            if (static_cast<int>(a.type) > static_cast<int>(engine::AppEvent::Type::Expose))
                std::abort();
    }

    engine::Recorder recorder;
    if (!recorder.Open(Scratch(), rec->seed, rec->width, rec->height)) Fail("cannot write", "");
    for (const auto& f : rec->frames)
        recorder.Frame(f.dt, f.idle, f.input, f.app);
    recorder.Close();
    auto back = engine::Recording::Load(Scratch(), error);
    if (!back) Fail("the recorder's own file does not read", error);
    if (back->seed != rec->seed || back->width != rec->width || back->height != rec->height ||
        back->frames.size() != rec->frames.size())
        Fail("the recorder's own file reads differently", "");
    for (size_t i = 0; i < rec->frames.size(); ++i)
        if (!SameEvents(rec->frames[i], back->frames[i]))
            Fail("a frame reads back differently", std::to_string(i));
    return 0;
}

/*
 * Writes a run to a text file, reads it back under strict checks and plays it in place of live
 * input. Recorder puts a header first, then each frame's line followed by its events, and Parse
 * depends on that order because an event belongs to the latest frame above it. One bad line
 * rejects the whole recording. ReplayBackend then hands out steps and events through two separate
 * positions, so the loop must ask for each once per frame to keep them together.
 */
#include "engine/app/recording.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "engine/core/atomic_file.h"

namespace engine {

namespace {
// Hex keeps typed text in one token, so blanks or line breaks in it cannot split the line: "a b"
// becomes 612062. The bytes are read as unsigned because a negative char would index outside the
// digit table.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// Two hex digits a byte; nullopt for an odd length or anything but hex digits.
std::optional<std::string> Unhex(const std::string& h) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // An even length also guarantees that h[i + 1] exists in the loop below.
    if (h.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < h.size(); i += 2) {
        int hi = digit(h[i]), lo = digit(h[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Screen sizes and pointer positions a real run can produce, with room to spare; anything
// beyond is not a recording of ours.
constexpr int kMaxScreen = 16384;
constexpr float kMaxCoordinate = 1e6f;

bool InScreenRange(int w, int h, int lowest) {
    return w >= lowest && h >= lowest && w <= kMaxScreen && h <= kMaxScreen;
}
// Both bounds must hold, so a NaN, which compares false with everything, is rejected.
bool InCoordinateRange(float v) {
    return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}
// True when nothing but blanks is left on the line.
bool AtEnd(std::istringstream& ls) {
    // Only the end-of-file flag counts here. An earlier optional read may have failed by reaching
    // the end of the line, and that still passes.
    ls >> std::ws;
    return ls.eof();
}
}  // namespace

bool Recorder::Open(const std::string& path, uint64_t seed, int width, int height) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    // Parse compares the first line for equality, so both places must change together.
    out_ << "railwright-recording 1\nseed " << seed << "\nscreen " << width << ' ' << height
         << '\n';
    return static_cast<bool>(out_);
}

void Recorder::Frame(float dt, double idle, const std::vector<InputEvent>& input,
                     const std::vector<AppEvent>& app) {
    if (!out_.is_open()) return;
    // Nine significant digits bring a float back to the same value, so the replay advances by
    // exactly the recorded step.
    char buf[64];
    if (idle > 0)
        std::snprintf(buf, sizeof buf, "f %.9g %.9g\n", dt, idle);
    else
        std::snprintf(buf, sizeof buf, "f %.9g\n", dt);
    out_ << buf;
    for (const auto& e : input) {
        std::snprintf(buf, sizeof buf, "i %d %.9g %.9g %d", static_cast<int>(e.type), e.x, e.y,
                      e.code);
        out_ << buf;
        if (!e.text.empty()) out_ << ' ' << Hex(e.text);
        out_ << '\n';
    }
    for (const auto& a : app)
        out_ << "a " << static_cast<int>(a.type) << ' ' << a.width << ' ' << a.height << '\n';
}

void Recorder::Close() {
    if (out_.is_open()) out_.close();
}

std::optional<Recording> Recording::Load(const std::string& path, std::string& error) {
    FileRead file = ReadRegularFile(path);
    if (file.status != FileRead::Status::Ok) {
        error = "cannot read the recording " + path +
                (file.error.empty() ? std::string() : " (" + file.error + ")");
        return std::nullopt;
    }
    return Parse(std::string(file.bytes.begin(), file.bytes.end()), path, error);
}

std::optional<Recording> Recording::Parse(const std::string& text, const std::string& name,
                                          std::string& error) {
    std::istringstream in(text);
    Recording rec;
    std::string line;
    if (!std::getline(in, line) || line != "railwright-recording 1") {
        error = name + " is not a railwright recording";
        return std::nullopt;
    }
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        bool ok = true;
        if (tag == "seed") {
            ok = static_cast<bool>(ls >> rec.seed);
        } else if (tag == "screen") {
            ok = static_cast<bool>(ls >> rec.width >> rec.height) &&
                 InScreenRange(rec.width, rec.height, 1);
        } else if (tag == "f") {
            RecordedFrame f;
            ok = static_cast<bool>(ls >> f.dt) && f.dt >= 0 && f.dt < 10;
            // An idle wait before the frame, when the loop slept on a still scene.
            if (ok && !(ls >> f.idle)) f.idle = 0;
            // The frame is stored even when a check failed; the error return below then discards
            // the whole recording.
            ok = ok && f.idle >= 0 && f.idle < 86400;
            rec.frames.push_back(std::move(f));
        } else if (tag == "i" && !rec.frames.empty()) {
            int type = 0;
            InputEvent e;
            // The type is checked before it is cast to the enum. The upper bound names Text, so an
            // input type added after it would be refused until this bound moves.
            ok = static_cast<bool>(ls >> type >> e.x >> e.y >> e.code) && type >= 0 &&
                 type <= static_cast<int>(InputEvent::Type::Text) && InCoordinateRange(e.x) &&
                 InCoordinateRange(e.y);
            std::string hex;
            if (ok && (ls >> hex)) {
                auto bytes = Unhex(hex);
                ok = bytes.has_value();
                if (ok) e.text = std::move(*bytes);
            }
            e.type = static_cast<InputEvent::Type>(type);
            rec.frames.back().input.push_back(e);
        } else if (tag == "a" && !rec.frames.empty()) {
            int type = 0;
            AppEvent a;
            // Zero sizes are allowed here because events other than Resize carry none.
            ok = static_cast<bool>(ls >> type >> a.width >> a.height) && type >= 0 &&
                 type <= static_cast<int>(AppEvent::Type::Expose) &&
                 InScreenRange(a.width, a.height, 0);
            a.type = static_cast<AppEvent::Type>(type);
            rec.frames.back().app.push_back(a);
        } else {
            ok = false;
        }
        // This also catches a malformed optional field: in "f 0.016 ?" the idle read fails without
        // reaching the end of the line, so the line is refused.
        if (ok) ok = AtEnd(ls);
        if (!ok) {
            error = name + ":" + std::to_string(lineNo) + ": not a recording line";
            return std::nullopt;
        }
    }
    return rec;
}

float ReplayBackend::NextFrameDelta() {
    // Past the last frame the step is 0, so game time stands still. The frame's idle time is set
    // aside here for TakeIdleSeconds, which must therefore be called before the next step is
    // taken.
    if (next_ >= rec_.frames.size()) return 0;
    idle_ = rec_.frames[next_].idle;
    return rec_.frames[next_++].dt;
}

double ReplayBackend::TakeIdleSeconds() {
    return std::exchange(idle_, 0.0);
}

void ReplayBackend::Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    // The display's own events are dropped, except a request to close the window.
    std::vector<InputEvent> ignoredInput;
    // The display is polled even after the recording has run out, so its window can still be
    // closed.
    std::vector<AppEvent> displayApp;
    display_->Poll(ignoredInput, displayApp);
    for (const auto& a : displayApp)
        if (a.type == AppEvent::Type::Quit) app.push_back(a);
    if (polled_ >= rec_.frames.size()) return;
    const RecordedFrame& f = rec_.frames[polled_++];
    input.insert(input.end(), f.input.begin(), f.input.end());
    app.insert(app.end(), f.app.begin(), f.app.end());
}

}  // namespace engine

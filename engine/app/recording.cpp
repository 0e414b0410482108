#include "engine/app/recording.h"

#include <cstdio>
#include <sstream>

namespace engine {

namespace {
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
std::string Unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}
}  // namespace

bool Recorder::Open(const std::string& path, uint64_t seed, int width, int height) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << "railwright-recording 1\nseed " << seed << "\nscreen " << width << ' ' << height
         << '\n';
    return static_cast<bool>(out_);
}

void Recorder::Frame(float dt, const std::vector<InputEvent>& input,
                     const std::vector<AppEvent>& app) {
    if (!out_.is_open()) return;
    char buf[64];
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
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    Recording rec;
    std::string line;
    if (!std::getline(in, line) || line != "railwright-recording 1") {
        error = path + " is not a railwright recording";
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
            ok =
                static_cast<bool>(ls >> rec.width >> rec.height) && rec.width > 0 && rec.height > 0;
        } else if (tag == "f") {
            RecordedFrame f;
            ok = static_cast<bool>(ls >> f.dt) && f.dt >= 0 && f.dt < 10;
            rec.frames.push_back(std::move(f));
        } else if (tag == "i" && !rec.frames.empty()) {
            int type;
            InputEvent e;
            ok = static_cast<bool>(ls >> type >> e.x >> e.y >> e.code) && type >= 0 &&
                 type <= static_cast<int>(InputEvent::Type::Text);
            std::string hex;
            if (ok && (ls >> hex)) e.text = Unhex(hex);
            e.type = static_cast<InputEvent::Type>(type);
            rec.frames.back().input.push_back(e);
        } else if (tag == "a" && !rec.frames.empty()) {
            int type;
            AppEvent a;
            ok = static_cast<bool>(ls >> type >> a.width >> a.height) && type >= 0 &&
                 type <= static_cast<int>(AppEvent::Type::Resume);
            a.type = static_cast<AppEvent::Type>(type);
            rec.frames.back().app.push_back(a);
        } else {
            ok = false;
        }
        if (!ok) {
            error = path + ":" + std::to_string(lineNo) + ": not a recording line";
            return std::nullopt;
        }
    }
    return rec;
}

float ReplayBackend::NextFrameDelta() {
    if (next_ >= rec_.frames.size()) return 0;
    return rec_.frames[next_++].dt;
}

void ReplayBackend::Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    // The display's own events are dropped, except a request to close the window.
    std::vector<InputEvent> ignoredInput;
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

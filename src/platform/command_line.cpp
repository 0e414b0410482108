/*
 * Turns the program's arguments into an Options value or one error message, without printing or
 * exiting itself. ParseCommandLine walks the arguments once, left to right, and returns at the
 * first one it can't accept. Rules that involve several options are checked after the walk, so the
 * order in which options are given doesn't matter to them. On an error the options hold whatever
 * was read up to then, so a caller has to look at the error first.
 */
#include "platform/command_line.h"

#include <charconv>
#include <string>
#include <string_view>

namespace game {

namespace {
// Succeeds only when the whole text is one number: from_chars stops at the first character that
// doesn't fit, and the end test then refuses "12x". Leading spaces and a plus sign are refused
// too, and a number too large for T gives an error code. For "12x" out has already become 12, so
// callers must not use it after a false.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first lower-case x: "1280x720" gives 1280 and 720, while "1280x" fails on the
// empty height and "1280x720x2" on the text "720x2". The limits are tested only after both numbers
// are read, so w and h may be changed even when the result is false.
bool ParseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 320 &&
           h >= 240 && w <= 16384 && h <= 16384;
}
}  // namespace

// One string joined from adjacent literals, so each line needs its own newline. The defaults
// quoted here (1280x720, 3600, 120) are written out by hand and must be kept in step with those in
// Options.
std::string Usage() {
    return "usage: railwright [options]\n"
           "  --data-dir DIR       keep saves and preferences in DIR\n"
           "  --seed N             seed the random generator (reproducible runs)\n"
           "  --window WxH         window or screen size in pixels (default: as the window was\n"
           "                       left, else 1280x720)\n"
           "  --headless           run without a window (tests, benchmarks)\n"
           "  --frames N           stop after N frames\n"
           "  --record FILE        record time steps and input to FILE\n"
           "  --replay FILE        play a recording back (with --headless: without a window)\n"
           "  --screenshot FILE    write the last frame as PNG (with --frames)\n"
           "  --screenshot-at N:FILE  write frame N as PNG; repeatable, N rising, one run\n"
           "  --capture-only       with --screenshot(-at): draw only those frames (fast on\n"
           "                       software GL)\n"
           "  --gallery            open the gallery of models, materials and widgets\n"
           "  --scene NAME         open the scene NAME (SceneQuest, scene2, Gallery...)\n"
           "  --level N            play level N afresh, skipping the hangar (0 to 999)\n"
           "  --dump-save FILE     print a save file as JSON and exit\n"
           "  --adverts WHICH      rewarded-break providers: both, a, b or none\n"
           "  --print-digest       print a fingerprint of the final game state\n"
           "  --stats              print frame figures at exit (and every 5 s in a window)\n"
           "  --no-game-services   switch the game services (leaderboards, achievements) off\n"
           "  --sign-in-fails      make every game-services sign-in fail\n"
           "  --autoplay           a bot plays the campaign (with --headless); checks the game\n"
           "                       every second (with --replay: checks a recorded run)\n"
           "  --autoplay-time S    with --autoplay: stop after S seconds of game time (3600)\n"
           "  --autoplay-level-time S  game seconds on a level before it counts as won (120)\n"
           "  --help               show this help\n"
           "  --version            print the version and exit\n";
}

// Starts at 1 because argv[0] is the program's name. An option given twice keeps its last value,
// except --screenshot-at, which collects them.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option. A
        // missing or empty value sets the error, and the caller only has to return. Leading dashes
        // are allowed, so "--frames -3" reaches the range check and gets that option's own
        // message.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                r.error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets the flag: the walk goes on, and a later bad argument or a failed check at
            // the end still gives an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--print-digest") {
            o.printDigest = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--capture-only") {
            o.captureOnly = true;
        } else if (a == "--no-game-services") {
            o.noGameServices = true;
        } else if (a == "--sign-in-fails") {
            o.signInFails = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-time" || a == "--autoplay-level-time") {
            double seconds = 0;
            if (!value(v)) return r;
            // Written as !(seconds > 0) so that "nan", which from_chars accepts for a double, is
            // refused as well; the upper limit stops "inf".
            if (!ParseNumber(std::string_view(v), seconds) || !(seconds > 0) || seconds > 1e7) {
                r.error = std::string(a) + " takes a number of seconds above 0, not '" + v + "'";
                return r;
            }
            (a == "--autoplay-time" ? o.autoplayTime : o.autoplayLevelTime) = seconds;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return r;
            // The first colon ends the frame number, so the file name may hold more of them:
            // "30:C:/a.png" is frame 30 and file "C:/a.png". "30:" is refused for its empty name.
            const size_t colon = v.find(':');
            int64_t frame = 0;
            if (colon == std::string::npos || colon + 1 == v.size() ||
                !ParseNumber(std::string_view(v).substr(0, colon), frame) || frame < 1) {
                r.error = "--screenshot-at takes FRAME:FILE with a positive frame, not '" + v + "'";
                return r;
            }
            // Equal frames are refused too. Since the list strictly rises, its last entry is the
            // largest, which the check against --frames below relies on.
            if (!o.screenshotsAt.empty() && frame <= o.screenshotsAt.back().first) {
                r.error = "--screenshot-at frames must rise, but " + std::to_string(frame) +
                          " follows " + std::to_string(o.screenshotsAt.back().first);
                return r;
            }
            o.screenshotsAt.emplace_back(frame, v.substr(colon + 1));
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--dump-save") {
            if (!value(o.dumpSave)) return r;
        } else if (a == "--adverts") {
            if (!value(o.adverts)) return r;
            if (o.adverts != "both" && o.adverts != "a" && o.adverts != "b" &&
                o.adverts != "none") {
                r.error = "--adverts takes both, a, b or none, not '" + o.adverts + "'";
                return r;
            }
        } else if (a == "--seed") {
            // Unsigned, so from_chars refuses a minus sign and "-1" is an error rather than a huge
            // seed.
            uint64_t s;
            if (!value(v)) return r;
            if (!ParseNumber(std::string_view(v), s)) {
                r.error = "--seed takes a whole number, not '" + v + "'";
                return r;
            }
            o.seed = s;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // Accepted values start at 1, which leaves the default -1 free to mean that --frames
            // was not given; the checks after the loop test for it.
            if (!ParseNumber(std::string_view(v), o.frames) || o.frames < 1) {
                r.error = "--frames takes a positive whole number, not '" + v + "'";
                return r;
            }
        } else if (a == "--level") {
            int32_t n;
            if (!value(v)) return r;
            if (!ParseNumber(std::string_view(v), n) || n < 0 || n > 999) {
                r.error = "--level takes a level number from 0 to 999, not '" + v + "'";
                return r;
            }
            // Level 0 can be asked for, so the field is an optional: holding 0 differs from
            // holding nothing.
            o.level = n;
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) {
                r.error = "--window takes WIDTHxHEIGHT (at least 320x240), not '" + v + "'";
                return r;
            }
            o.windowGiven = true;
        } else {
            r.error = "unknown option '" + std::string(a) + "'";
            return r;
        }
    }
    // One chain, so only the first broken rule is reported. A headless run has no player to end it
    // and needs another limit. With "--screenshot-at 50:a.png --frames 30" the last picture lies
    // beyond the run and is refused; frame 30 of 30 is accepted, and without --frames that test is
    // skipped.
    if (o.headless && o.frames < 0 && o.replay.empty() && !o.autoplay)
        r.error = "--headless needs --frames N (or --replay FILE, or --autoplay)";
    else if (o.autoplay && !o.headless)
        r.error = "--autoplay needs --headless";
    else if (!o.screenshot.empty() && o.frames < 0)
        r.error = "--screenshot needs --frames N";
    else if (o.captureOnly && o.screenshot.empty() && o.screenshotsAt.empty())
        r.error = "--capture-only needs --screenshot FILE";
    else if ((!o.screenshot.empty() || !o.screenshotsAt.empty()) && o.headless)
        r.error = "--screenshot needs a window (drop --headless)";
    else if (!o.screenshotsAt.empty() && o.frames >= 0 && o.screenshotsAt.back().first > o.frames)
        r.error = "--screenshot-at asks for frame " + std::to_string(o.screenshotsAt.back().first) +
                  " of a run of --frames " + std::to_string(o.frames);
    else if (!o.record.empty() && !o.replay.empty())
        r.error = "--record and --replay do not go together";
    return r;
}

}  // namespace game

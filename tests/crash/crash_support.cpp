/*
 * Lets a test run the real game, kill it at a chosen moment and judge the files it leaves.
 * PauseMenuLayout plays through the pause menu inside the test process to learn where the buttons
 * are, and SavingRecording turns those places into a recording for the game to replay. RunGame
 * starts the binary as a child process and reports how it ended. Problems then reads the data
 * folder with the game's own parsers, where an empty text means that nothing was refused.
 */
#include "crash/crash_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "hangar/quest_progress_file.h"
#include "level/level_save_file.h"
#include "platform/game_services/game_services_file.h"
#include "platform/nrbf/reader.h"
#include "prefabs/game_services_prefabs.h"
#include "progress/game_money.h"
#include "progress/game_money_file.h"
#include "scenes/level_scene.h"
#include "support/game_services_fixture.h"
#include "support/level_fixture.h"
#include "support/test_app.h"

namespace crash_testing {

namespace fs = std::filesystem;

std::string GameBinary() {
    // Two steps up from the running test: build/x/tests/t leads to build/x, and the game lies
    // there. /proc/self/exe makes this independent of the working directory.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "railwright").string();
}

// An exit gives its status and a death by signal the negated signal number, so SIGKILL gives -9. A
// failed fork gives -1, and a binary that cannot be executed gives 127.
int RunGame(const std::string& binary, const std::vector<std::string>& args, double killAfter,
            const std::string& errPath) {
    // Built before the fork, so that the child allocates nothing: after a fork, a process that had
    // several threads may only make async-signal-safe calls until it executes. The pointers borrow
    // from binary and args, and execv needs the closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        const int err =
            errPath.empty() ? null : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 1);
        dup2(err, 2);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and the stdio buffers
        // copied from the test, which would otherwise run or be written twice.
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    if (killAfter >= 0) {
        // Polled, so that a run that ends before the moment is not waited for.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter);
        while (std::chrono::steady_clock::now() < until) {
            // Returns 0 while the child runs and its pid once it has ended. The child is then
            // already reaped, so the function returns here and must not wait for it again.
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // A child that ended just after the last poll is still unreaped, so its pid cannot belong
        // to another process; the wait below then yields its real exit status. With killAfter 0
        // the loop is skipped and the kill comes at once.
        kill(pid, SIGKILL);
    }
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable string.
    std::string tmpl = (fs::temp_directory_path() / "rw-crash-XXXXXX").string();
    path = mkdtemp(tmpl.data());
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error code overload is used so that a failed removal does not throw out of the
    // destructor.
    fs::remove_all(path, ec);
}

Layout PauseMenuLayout() {
    level_testing::LevelStatics statics;
    // Filled by the app's setup function below and read by press afterwards, so it is declared
    // before the app.
    game::LevelScene scene;
    testing_support::TestApp app([&](engine::Scene& s) {
        game::RegisterLevelScenePrefabs();
        game::RegisterGameServicesPrefabs();
        // The same level that the recording is played on, so that the places match.
        game::GameMoney::GetInstance().level = 3;
        scene = game::BuildLevelScene(s, {.terrain = false});
    });
    testing_support::GameServicesRun services;
    engine::ui::EventSystem::InstallInputHook();
    Layout at;
    // Finds the button by its path under the canvas (or its name), takes its centre and
    // presses it.
    auto press = [&](const char* path, engine::Vector2& where) {
        // The game services' button comes from a prefab and the others from the scene, but all are
        // looked up in one way: first below the canvas, then in the whole scene. A failed ASSERT
        // leaves only this lambda, so the later presses are still tried.
        engine::Transform* t = scene.canvas->transform()->Find(path);
        engine::GameObject* g = t ? t->gameObject() : app.scene().Find(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->activeInHierarchy()) << path;
        where = g->GetComponent<engine::ui::RectTransform>()->worldRect().center();
        app.backend->Tap(where);
        // Gives the next panel time to open before its button is looked up. The recording keeps
        // the same 40 frames between most taps.
        app.Frames(40);
    };
    app.Seconds(1.5);  // the fade-in
    // The order matters: each press opens or closes the panel that the next one needs, and a
    // button that is not active fails the test.
    press("ButtonPause", at.pause);
    press("PanelPause/Box/ButtonSettings", at.settings);
    press("PanelSettings/Box/GameServicesSlot/GooglePlayPrefab/PanelUnSigned/ButtonSignIn",
          at.signIn);
    // Time for the sign-in to finish. The recording leaves the same gap: from frame 80 to 200 is
    // 120 frames, two seconds at 60 a second.
    app.Seconds(2);
    EXPECT_TRUE(services.service->IsAuthenticated());
    press("PanelSettings/Box/ButtonCloseSettings", at.closeSettings);
    press("PanelPause/Box/ButtonRestart", at.restart);
    press("PanelRestartLevel/Box/ButtonRestartYes", at.restartYes);
    return at;
}

std::string SavingRecording(const Layout& at, int frames, int restartFrom) {
    std::ostringstream r;
    // The screen size must be the one the places were measured on, or the taps miss.
    r << "railwright-recording 1\nseed 5\nscreen 1280 720\n";
    // The taps of one round, by frame from its start.
    std::map<int, engine::Vector2> first = {{0, at.pause},     {40, at.settings},
                                            {80, at.signIn},   {200, at.closeSettings},
                                            {240, at.restart}, {280, at.restartYes}};
    std::map<int, engine::Vector2> later = {{0, at.pause}, {40, at.restart}, {80, at.restartYes}};
    for (int f = 0; f < frames; ++f) {
        r << "f 0.0166667\n";
        // Together with the next line this makes one trip to the background: away at frames 0, 8,
        // 16 and back one frame later.
        if (f % 8 == 0) r << "a 2 0 0\n";
        if (f % 8 == 1) r << "a 3 0 0\n";
        // A negative restartFrom gives a recording without taps.
        if (restartFrom < 0 || f < restartFrom) continue;
        // A round is 480 frames, eight seconds. With restartFrom 120, frame 400 is round 0, c =
        // 280, the tap on yes; frame 600 is round 1, c = 0, the pause button again.
        const int round = (f - restartFrom) / 480, c = (f - restartFrom) % 480;
        // Only the first round visits the settings, as one sign-in is enough; later rounds go
        // straight from pause to restart.
        const auto& taps = round == 0 ? first : later;
        // A tap: down, and up two frames later.
        if (auto it = taps.find(c); it != taps.end())
            r << "i 1 " << it->second.x << ' ' << it->second.y << " 0\n";
        // Looks two frames back: at c = 42 it finds the tap of frame 40 and lifts it. At c = 0 and
        // 1 the key is negative and matches nothing.
        if (auto it = taps.find(c - 2); it != taps.end())
            r << "i 2 " << it->second.x << ' ' << it->second.y << " 0\n";
    }
    return r.str();
}

namespace {

using Check = std::function<std::string(std::span<const uint8_t>)>;

// A save file's reader: the document, then the record's own mapping.
Check SaveFile(std::function<std::string(const nrbf::Document&)> map) {
    // An empty text means the file was accepted, otherwise it is the reason. The mapping is
    // captured by value, since the returned check outlives this call.
    return [map](std::span<const uint8_t> bytes) -> std::string {
        nrbf::ReadOptions options;
        auto doc = nrbf::Read(bytes, options);
        if (!doc) return doc.error();
        return map(*doc);
    };
}

// Keyed by the plain file name, without the backup ending, and built once on the first call.
const std::map<std::string, Check>& Readers() {
    static const std::map<std::string, Check> readers = {
        {"save.dat", SaveFile([](const nrbf::Document& d) {
             // The record is thrown away; only whether it could be filled counts.
             game::GameMoney g;
             nrbf::Status st = game::GameMoneyFromDocument(d, g);
             return st ? std::string() : st.error();
         })},
        {"save_level.dat", SaveFile([](const nrbf::Document& d) {
             auto s = game::LevelSaveFromDocument(d);
             return s ? std::string() : s.error();
         })},
        {"quest_progress.dat", SaveFile([](const nrbf::Document& d) {
             game::QuestProgress p;
             nrbf::Status st = game::QuestProgressFromDocument(d, p);
             return st ? std::string() : st.error();
         })},
        {"prefs.json",
         [](std::span<const uint8_t> b) {
             return engine::PlayerPrefs::IsValidFile(b) ? std::string() : "refused";
         }},
        {"game_services.json",
         [](std::span<const uint8_t> b) {
             game::GameServicesRecord r;
             return game::ParseGameServicesFile(b, r);
         }},
        // The desktop only records the reminder; no reader but JSON's.
        {"notifications.json",
         [](std::span<const uint8_t> b) {
             return nlohmann::json::accept(b.begin(), b.end()) ? std::string() : "not JSON";
         }},
    };
    return readers;
}

}  // namespace

std::string Problems(const std::string& dir, const std::vector<std::string>& required) {
    std::ostringstream out;
    // Absence is a problem only for the names asked for; a missing backup is not reported.
    for (const std::string& name : required)
        if (!fs::exists(dir + "/" + name)) out << name << ": missing\n";
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Skipped before the other tests, since a kill in the middle of a write may leave one half
        // written.
        if (engine::IsTempFileName(name)) continue;
        if (name.ends_with(".bad")) {
            out << name << ": a file was found damaged\n";
            continue;
        }
        // A backup is held to the same reader as its file: save.dat.bak is looked up as save.dat,
        // but reported under its full name.
        const std::string base = name.ends_with(".bak") ? name.substr(0, name.size() - 4) : name;
        auto reader = Readers().find(base);
        // Files without a reader, such as logs, are not judged.
        if (reader == Readers().end()) continue;
        auto bytes = engine::ReadFileBytes(entry.path().string());
        if (!bytes) {
            out << name << ": unreadable\n";
            continue;
        }
        // The size is added because it helps to tell a cut-off or empty file from one with wrong
        // contents.
        if (std::string why = reader->second(*bytes); !why.empty())
            out << name << ": " << why << " (" << bytes->size() << " bytes)\n";
    }
    return out.str();
}

}  // namespace crash_testing

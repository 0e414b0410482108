// railwright: the game's entry point.

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "autoplay/autoplay_run.h"
#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/app/recording.h"
#include "engine/app/sdl/sdl_backend.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/data_file.h"
#include "engine/core/random.h"
#include "engine/core/scene_digest.h"
#include "engine/core/scene_manager.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/scene_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "level/level_serializer.h"
#include "platform/adverts/ad_manager.h"
#include "platform/adverts/desktop_providers.h"
#include "platform/command_line.h"
#include "platform/nrbf/file.h"
#include "platform/nrbf/json.h"
#include "platform/settings/game_settings.h"
#include "progress/game_money.h"
#include "progress/game_services_setup.h"
#include "scenes/scenes.h"

namespace {

int Fail(const std::string& line, int code = 1) {
    std::fprintf(stderr, "railwright: %s\n", line.c_str());
    return code;
}

// Runs to each --screenshot-at frame in turn and writes its picture, then on to --frames when
// that is further. A recording that ends first leaves its last frame for the pictures still to
// take, as a --frames run past its end does. Returns an error, or "".
// Draws the frame again for capture and writes it as PNG. Returns an error, or "".
std::string Capture(const std::string& file) {
    if (engine::RedrawForCapture() && engine::SaveScreenshot(file)) return "";
    return "cannot write the screenshot " + file;
}

std::string RunTakingScreenshots(engine::App& app, const game::Options& opt) {
    int64_t ran = 0;
    for (const auto& [frame, file] : opt.screenshotsAt) {
        if (!app.ReplayFinished() && frame > ran) ran += app.Run(frame - ran);
        if (std::string err = Capture(file); !err.empty()) return err;
    }
    if (!app.ReplayFinished() && opt.frames > ran) app.Run(opt.frames - ran);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    game::ParseResult parsed = game::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "railwright: %s\n%s", parsed.error.c_str(), game::Usage().c_str());
        return 2;
    }
    const game::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(game::Usage().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::puts("railwright " RW_VERSION);
        return 0;
    }

    if (!opt.dumpSave.empty()) {
        auto doc = nrbf::LoadFile(opt.dumpSave);
        if (!doc) return Fail(doc.error());
        std::printf("%s\n", nrbf::ToJson(*doc).c_str());
        return 0;
    }

    std::optional<engine::Recording> recording;
    if (!opt.replay.empty()) {
        std::string error;
        recording = engine::Recording::Load(opt.replay, error);
        if (!recording) return Fail(error);
    }

    if (std::string err = engine::Application::InitDataPath(opt.dataDir); !err.empty()) {
        // The game still runs; nothing it writes will be kept.
        std::fprintf(stderr, "railwright: %s; progress will not be saved\n", err.c_str());
    }
    // Two copies on one folder would overwrite each other's progress.
    if (std::string err = engine::LockDataFolder(engine::Application::persistentDataPath());
        !err.empty())
        return Fail(err);

    uint64_t seed = recording ? recording->seed : opt.seed.value_or(std::random_device{}());
    engine::Random::InitState(seed);
    int width = recording ? recording->width : opt.width;
    int height = recording ? recording->height : opt.height;

    std::unique_ptr<engine::Backend> backend;
    engine::SdlBackend* window = nullptr;
    engine::HeadlessBackend* headless = nullptr;  // where the autoplay player's input goes
    if (opt.headless) {
        auto h = std::make_unique<engine::HeadlessBackend>();
        if (!recording) headless = h.get();
        backend = std::move(h);
    } else {
        if (!engine::DisplayAvailable())
            return Fail("no display to open a window on (set DISPLAY, or run with --headless)");
        auto sdl = std::make_unique<engine::SdlBackend>();
        // A size asked for, or a recording's, wins over where the player left the window.
        sdl->SetRestorePlacement(!opt.windowGiven && !recording);
        window = sdl.get();
        backend = std::move(sdl);
    }
    if (recording)
        backend =
            std::make_unique<engine::ReplayBackend>(std::move(*recording), std::move(backend));

    engine::App app(std::move(backend));
    if (std::string err = app.Init(width, height); !err.empty()) return Fail(err);
    engine::ui::EventSystem::InstallInputHook();
    engine::Audio::RegisterLoader();
    if (window) {
        if (engine::InstallGlRenderer(window->window())) window->SetClearOnPresent(false);
        engine::InstallSdlAudio();
    } else if (opt.stats) {
        // Without a window the frame is walked for a device that draws nothing, so the draw
        // calls and triangles are counted all the same.
        engine::App::AddRenderHook([](engine::Scene&) {
            static engine::NullRenderDevice none;
            engine::MainSceneRenderer().Render(none, engine::Screen::width, engine::Screen::height);
        });
    }
    if (opt.stats && window) app.ReportStatsEvery(5.0);
    // The game's own icon on its window; a game without the picture simply has none.
    if (window) {
        if (auto icon = engine::Resources::FindFile("Icon", {".png"})) app.SetWindowIcon(*icon);
    }

    if (opt.level) {
        // A fresh start of that level: no level save to resume, no goal left from another one.
        game::GameMoney& gm = game::GameMoney::GetInstance();
        gm.level = *opt.level;
        gm.levelRepeatStatus = 0;
        game::LevelSerializer::RemoveLevelSave();
        gm.SaveMoneyOnBegLevelAndSaveFile();
        gm.ResetGoal();
    }

    game::InstallGameServices(
        game::GameServicesOptionsFromSettings(opt.noGameServices, opt.signInFails));

    {
        // Either provider, both or none, so that every advert path can be reached on a desktop.
        const std::string which =
            opt.adverts.empty() ? game::GameSettings::Get().adverts : opt.adverts;
        const bool useA = which == "both" || which == "a", useB = which == "both" || which == "b";
        std::shared_ptr<game::IRewardedProviderA> a;
        if (useA)
            a = std::make_shared<game::DesktopProviderA>();
        else if (useB)
            a = std::make_shared<game::InitialisedOnlyProvider>();
        std::shared_ptr<game::IRewardedProviderB> b;
        if (useB) b = std::make_shared<game::DesktopProviderB>();
        game::AdManager::Install(std::move(a), std::move(b));
    }
    game::RegisterScenes();
    std::string first = game::FirstScene();
    // A level asked for on the command line is played at once, without the hangar.
    if (opt.level) first = "scene2";
    if (opt.gallery) first = "Gallery";
    if (!opt.scene.empty()) first = opt.scene;
    if (!engine::SceneManager::LoadScene(first)) return Fail("no scene named '" + first + "'");

    if (!opt.record.empty() && !app.StartRecording(opt.record))
        return Fail("cannot write the recording " + opt.record);

    if (opt.captureOnly) app.SetDrawing(false);
    int status = 0;
    std::string captureError;
    if (opt.autoplay)
        status = game::RunAutoplay(
            app, headless, {opt.seed.value_or(seed), opt.autoplayTime, opt.autoplayLevelTime});
    else if (!opt.screenshotsAt.empty())
        captureError = RunTakingScreenshots(app, opt);
    else
        app.Run(opt.frames);
    if (captureError.empty() && !opt.screenshot.empty()) captureError = Capture(opt.screenshot);
    if (!captureError.empty()) {
        app.Shutdown();
        engine::ShutdownGlRenderer();
        return Fail(captureError);
    }
    if (opt.printDigest)
        std::printf("%s\n",
                    engine::SceneDigestLine(engine::SceneManager::GetActiveScene()).c_str());
    if (opt.stats) std::fputs(app.stats().Report("stats").c_str(), stdout);
    app.Shutdown();
    // B's worker stops before anything it may call goes.
    game::AdManager::Reset();
    engine::ShutdownGlRenderer();
    engine::ShutdownSdlAudio();
    return status;
}

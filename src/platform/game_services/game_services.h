#pragma once
// The game-services client as the game reaches it: sign-in, two kinds of report (a leaderboard
// score, an achievement's progress) and the service's own screens. A phone build installs its
// platform's client; the desktop installs LocalGameServices. With none installed the service is
// off: the game drops every report without waiting for anything.
//
// Answers (the `done` callbacks) may arrive on any thread, later than the call that asked. The
// game never touches its state from them directly: it posts the work with PostToMainThread,
// which runs it in the input phase of the next frame, once the frame hook is installed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

class IGameServices {
  public:
    using Answer = std::function<void(bool success)>;
    virtual ~IGameServices() = default;

    // Asks the player to sign in; done is called once, later, with the outcome.
    virtual void Authenticate(Answer done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    // A score for a leaderboard (by its id).
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Answer done) = 0;
    // Progress of an achievement (by its id): 100 unlocks it, 0 reveals it.
    virtual void ReportProgress(const std::string& achievementId, double progress, Answer done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    // Called once per frame on the main thread, before the posted work runs; a client that
    // answers on its own threads has nothing to do here.
    virtual void Pump() {}
};

class GameServices {
  public:
    // The installed client, or null while the service is off.
    static IGameServices* Get() { return service_.get(); }
    static void Install(std::shared_ptr<IGameServices> service) { service_ = std::move(service); }

    // Queues work for the main thread; safe from any thread.
    static void PostToMainThread(std::function<void()> work);
    // Pumps the client and runs the queued work, in order (the frame hook calls it).
    static void RunMainThreadWork();
    // Installs the frame hook that calls RunMainThreadWork every frame (once; again after
    // App::ClearHooks).
    static void InstallFrameHook();
    // Drops queued work (tests).
    static void DropMainThreadWork();

  private:
    static inline std::shared_ptr<IGameServices> service_;
};

}  // namespace game

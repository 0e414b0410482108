#pragma once
// The running application: its data folder, quitting, opening links, screen facts.

#include <string>
#include <vector>

namespace engine {

class Application {
  public:
    // Sets the persistent data folder: dir when given, else $XDG_DATA_HOME/railwright, else
    // ~/.local/share/railwright. Creates it. Returns an empty string when it is usable, or one
    // line saying why not.
    static std::string InitDataPath(const std::string& dir);
    static const std::string& persistentDataPath() { return dataPath_; }
    // path inside the data folder
    static std::string DataFile(const std::string& name) { return dataPath_ + "/" + name; }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

    // Opens a web or store link in the desktop's handler. Only http, https and market links are
    // opened, and never through a shell. Headless runs just record them.
    static bool OpenURL(const std::string& uri);
    static const std::vector<std::string>& openedUrls() { return openedUrls_; }

    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool h) { headless_ = h; }

    // Keeping the screen awake is the window backend's business; this records the wish.
    static inline bool keepScreenOn = false;

  private:
    static inline std::string dataPath_;
    static inline bool quitRequested_ = false;
    static inline bool headless_ = true;
    static inline std::vector<std::string> openedUrls_;
};

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

}  // namespace engine

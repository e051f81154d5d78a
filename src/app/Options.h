#pragma once
// The command line, parsed once; every mode (headless, window, script) reads it.
#include <optional>
#include <string>
#include <vector>

namespace dusk {

struct AppOptions {
    bool headless = false;
    double seconds = -1;  // headless: how long to run; < 0 means until the scene quits (or 10 s)
    double frameTime = 1.0 / 60.0;
    bool frameTimeGiven = false;  // on the command line (else a script's header may set it)
    std::string adsConfig;        // the ad test provider's settings; empty: config/ads.json
    std::optional<unsigned long long> seed;
    std::string prefsFile;  // empty: the player's store
    std::string scene;      // empty: the first scene
    std::string script;
    bool bot = false;  // --bot: a player made of code plays the run
    std::optional<double> dumpAt;
    // Window.
    bool windowed = false, fullscreen = false, touch = false, noVsync = false;
    int width = 0, height = 0;
    std::string screenshot;
    std::optional<double> screenshotAt;
    bool help = false;
    // Art tools: write a file and exit.
    std::string contactSheet;         // --contact-sheet OUT.png
    std::string soundName, soundOut;  // --render-sound NAME OUT.wav
    // Headless: the stereo mix of what plays, to a WAV file with its loudness printed.
    std::string recordMix;
    double mixFrom = 0;  // game-clock seconds before which nothing is kept
};

// Parses argv; on a bad argument fills `error` and returns nullopt.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace dusk

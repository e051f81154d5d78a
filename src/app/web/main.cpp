// dusk-acre in the browser: the same session as the command line, driven by
// the page's frame callback (requestAnimationFrame) instead of a loop.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "platform/core/Log.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/web/Browser.h"
#include "platform/web/WebPrefs.h"

namespace {
using namespace dusk;

struct WebGame {
    std::unique_ptr<Session> session;
    web::Browser browser;
    double last = 0;
    int frames = 0;
    // Milliseconds spent in the game's frame and in handing the picture to WebGL, summed.
    double updateMs = 0, renderMs = 0;
};
WebGame* game = nullptr;

// clang-format off
EM_JS(void, showStopped, (const char* text), {
    if (Module['onGameStopped']) Module['onGameStopped'](UTF8ToString(text));
});
// clang-format on

void frame() {
    Engine& engine = *game->session->engine;
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = now - game->last;
    game->last = now;
    engine.frame(elapsed);
    const double updated = emscripten_get_now();
    game->browser.present(engine);
    game->updateMs += updated - now * 1000.0;
    game->renderMs += emscripten_get_now() - updated;
    ++game->frames;
    if (engine.quitRequested()) {
        saveAtExit(*game->session);
        emscripten_cancel_main_loop();
        showStopped("The game has ended. Reload the page to play again.");
    }
}
}  // namespace

// For the page and its tests: a value by the scenario scripts' path ("Player.position",
// "Player/playerController.timeIsRunning") as JSON, or {"error": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dusk_read(const char* path) {
    static std::string out;
    nlohmann::json j;
    FieldPath p;
    std::string error = game ? parseFieldPath(path, p) : "the game has not started";
    std::optional<nlohmann::json> v;
    if (error.empty()) v = readPath(*game->session->engine, p, error);
    j = v ? *v : nlohmann::json{{"error", error}};
    out = j.dump();
    return out.c_str();
}

// The debug log's lines kept so far, as a JSON array.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dusk_log_lines() {
    static std::string out;
    out = nlohmann::json(LogSink::lines()).dump();
    return out.c_str();
}

// Where the on-screen controls are, for the page's tests (web::Browser::touchLayoutJson).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dusk_touch_layout() {
    static std::string out;
    out = game ? game->browser.touchLayoutJson() : "{}";
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int dusk_frames() { return game ? game->frames : 0; }
// The summed costs behind dusk_frames, for the frame-rate benchmark: {"update": ms, "render": ms}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dusk_frame_costs() {
    static std::string out;
    if (!game) return "{}";
    const desktop::RenderStats& st = game->browser.stats();
    out = nlohmann::json{{"update", game->updateMs},
                         {"render", game->renderMs},
                         {"quads", st.quads},
                         {"drawCalls", st.drawCalls},
                         {"lights", st.lights}}
              .dump();
    return out.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE int dusk_audio_running() { return web::Browser::audioRunning() ? 1 : 0; }

int main(int argc, char** argv) {
    // The page passes only the options it allows from its address (web/pre.js).
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        showStopped(("The game could not start: " + error).c_str());
        return 2;
    }
    options->prefsFile = (web::kPersistDir / "prefs").string();
    game = new WebGame();
    game->session = startSession(*options, error, [&](Session& s) {
        // The same store, its saves copied out to the browser's storage.
        s.prefs = std::make_unique<Prefs>(options->prefsFile, std::make_unique<web::WebPrefsOps>());
        s.engine->prefs = s.prefs.get();
    });
    if (!game->session || !game->browser.open("#canvas", error)) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        showStopped(("The game could not start: " + error).c_str());
        return 2;
    }
    game->browser.attach(*game->session->engine);
    // The page may close at any moment once hidden: what is set is saved then.
    game->browser.onHidden([] { game->session->prefs->save(); });
    game->last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

/*
 * Plays the game in a desktop window; a build without DUSK_HAS_DESKTOP returns -1 instead, which
 * makes main run headless. The windowed path reads the script, starts the session, opens the
 * window and attaches it to the engine, then steps frames until the window, the game, the script,
 * the bot or a finished screenshot ends the loop. Teardown has an order too: player and bot go
 * first, then the window detaches, and the prefs are saved last. An exit code already set by an
 * earlier failure is kept over later ones.
 */
#include "app/Windowed.h"

#include <cstdio>

#ifdef DUSK_HAS_DESKTOP
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Bot.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "platform/core/Log.h"
#include "platform/desktop/Desktop.h"
#include "platform/display/WindowState.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#endif

namespace dusk {
#ifndef DUSK_HAS_DESKTOP
int runWindowed(const AppOptions&) {
    std::fprintf(stderr, "this build has no window yet: running headless (use --headless to say so)\n");
    return -1;
}
#else
namespace {
// Used only for the error message. An empty DISPLAY counts as unset, and the null that getenv
// gives for a missing variable is turned into "" because a string cannot be built from null.
std::string displayName() {
    const char* x = std::getenv("DISPLAY");
    if (x && *x) return x;
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return wl ? wl : "";
}
}  // namespace

int runWindowed(const AppOptions& options) {
    if (!desktop::Desktop::displayAvailable()) {
        std::fprintf(stderr,
                     "dusk-acre: DISPLAY is not set (nor WAYLAND_DISPLAY), so there is no display to open a window on; "
                     "set it or use --headless\n");
        return 2;
    }
    // A copy, because the bot's default scene is written into it. Code below reads `options` where
    // it wants the caller's own values, as for the screenshot folder.
    AppOptions opts = options;
    std::optional<Script> script;
    if (!opts.script.empty() && !(script = readScriptFile(opts))) return 2;
    std::optional<ScratchPrefs> scratch;
    // The bot plays on a fresh store too, in the game scene unless told otherwise.
    if (opts.bot && opts.scene.empty()) opts.scene = "Game";
    // `scratch` is declared before the session, so it is destroyed after it and is still there for
    // the final save.
    if (script || opts.bot) scratch.emplace(opts);
    std::string error;
    // The script's setup runs through the beforeLoad hook, so it is in place before the first
    // scene loads.
    auto session = startSession(opts, error, [&](Session& s) {
        if (script) applyScriptSetup(*s.engine, *script);
    });
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = *session->engine;

    desktop::DesktopConfig config;
    if (options.width > 0) config.width = options.width;
    if (options.height > 0) config.height = options.height;
    config.fullscreen = options.fullscreen && !options.windowed;
    config.vsync = !options.noVsync;
    config.touch = options.touch;
    // Beside the player's store, also when a script plays on a scratch one.
    config.screenshotDir = (options.prefsFile.empty() ? Prefs::defaultPath() : session->prefs->path()).parent_path();
    desktop::Desktop desk;
    if (!desk.open(config, error)) {
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with "no display".
        if (error.rfind("no display", 0) == 0)
            std::fprintf(stderr,
                         "dusk-acre: the display \"%s\" could not be opened (%s); check DISPLAY or use --headless\n",
                         displayName().c_str(), error.c_str());
        else
            std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    desk.attach(engine);
    // A scenario script in a window: the same steps and expectations, at the window's pace.
    std::unique_ptr<ScriptPlayer> player;
    if (script) {
        ScriptHooks hooks = defaultScriptHooks();
        // Draws the current state first, so the picture shows the frame just stepped. An empty
        // string reports success; other text is the failure.
        hooks.screenshot = [&](const std::string& file) -> std::string {
            desk.renderOnly(engine);
            return desk.screenshot(file) ? std::string() : "could not write " + file;
        };
        player = std::make_unique<ScriptPlayer>(engine, *script, std::cout, hooks);
    }

    std::unique_ptr<Bot> bot;
    if (opts.bot) {
        bot = std::make_unique<Bot>(stdout);
        engine.addInputSource(bot.get());
    }

    const bool shooting = !options.screenshot.empty();
    const double shootAt = options.screenshotAt.value_or(0.0);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int rc = 0;
    while (!desk.quitRequested() && !engine.quitRequested()) {
        // The frame cap below counts from this moment. With a cap of 50 the loop sleeps until now
        // + 20 ms, so the frame's own work is part of the interval, and a frame that took longer
        // does not sleep.
        const auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // A screenshot run steps the clock evenly, so the picture is the same however fast GL draws.
        if (shooting) elapsed = options.frameTime;
        engine.frame(elapsed);
        if (player) {
            // The player looks at the engine right after the step; when it reports that it has
            // finished, the loop ends without presenting this frame.
            player->afterFrame();
            if (player->finished(elapsed)) break;
        }
        if (bot && bot->finished()) break;
        // Real time: a paused game's clock stands still, and so would the picture.
        if (shooting && engine.time().realtime() + 1e-9 >= shootAt) {
            desk.renderOnly(engine);
            if (desk.screenshot(options.screenshot)) {
                std::printf("screenshot: %s\n", options.screenshot.c_str());
            } else {
                std::fprintf(stderr, "dusk-acre: could not write %s\n", options.screenshot.c_str());
                rc = 1;
            }
            break;
        }
        desk.present(engine);
        // The player's cap spares battery and heat; a screenshot run goes as fast as it can.
        if (const int cap = WindowState::frameRateCap(); cap > 0 && !shooting)
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap)));
    }
    // Reports a game that quit by itself before the moment of the shot. The 1e-9 matches the test
    // in the loop, so a clock a rounding error below shootAt counts as having reached it.
    if (shooting && engine.quitRequested() && engine.time().realtime() + 1e-9 < shootAt) {
        std::fprintf(stderr, "dusk-acre: the game ended before %.2f s; no screenshot\n", shootAt);
        rc = 1;
    }
    // finish() comes before the rc test so that it runs for every script, even after another
    // failure.
    if (player && player->finish().failures > 0 && rc == 0) rc = 1;
    player.reset();
    if (bot) {
        // The engine was given a plain pointer to the bot, so it must be taken out before the bot
        // is destroyed.
        engine.removeInputSource(bot.get());
        if (rc == 0) rc = bot->exitCode();
    }
    desk.detach(engine);
    // The save stands first in the condition so that it is tried whatever rc is; only the exit
    // code depends on rc.
    if (!saveAtExit(*session) && rc == 0) rc = kExitSaveFailed;
    return rc;
}
#endif
}  // namespace dusk

// dusk-acre: the game. Headless with --headless, else in a window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/Windowed.h"
#include "platform/audio/Loudness.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/render/FollowCamera.h"
#include "platform/scenes/ArtTools.h"
#include "platform/scenes/SceneFile.h"

namespace dusk {

// --contact-sheet and --render-sound: our art to a file, with what a reviewer needs to judge it.
int runArtTool(const AppOptions& options) {
    std::string error;
    // With both tools asked for, the contact sheet wins and no sound is rendered.
    if (!options.contactSheet.empty()) {
        RgbaImage sheet;
        std::vector<std::string> problems;
        // The || stops at the first failure, so nothing is encoded or written unless the sheet was
        // built, and `error` holds the reason of the step that failed.
        if (!buildContactSheet(assetsDir(), sheet, problems, error) ||
            !writeBytes(options.contactSheet, encodePng(sheet), error)) {
            std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
            return 2;
        }
        // Problems found in the art are listed but do not change the exit code; the sheet has been
        // written by now.
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::printf("%s: %dx%d\n", options.contactSheet.c_str(), sheet.width, sheet.height);
        return 0;
    }
    std::vector<float> samples;
    int rate = 0;
    if (!renderNamedSound(assetsDir(), options.soundName, samples, rate, error) ||
        !writeBytes(options.soundOut, encodeWav(samples, rate), error)) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const SoundFigures f = measureSound(samples, rate);
    std::printf("%s: %.3f s, peak %.1f dBFS, RMS %.1f dBFS, %d clipped, loop jump %.3f\n", options.soundName.c_str(),
                f.seconds, f.peakDb, f.rmsDb, f.clipped, f.loopJump);
    return 0;
}

// The headless twin: the same game at a fixed frame time, no window, no sound device.
int runHeadless(const AppOptions& options) {
    // The first match wins: a bot run ignores a script, and a script run ignores dumpAt.
    if (options.bot) return runBotHeadless(options);
    if (!options.script.empty()) return runScriptMode(options);
    if (options.dumpAt) return runDumpMode(options);
    std::string error;
    auto session = startSession(options, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    // A negative value stands for "not given" and becomes 10 seconds; 0 is kept as it is.
    const double seconds = options.seconds >= 0 ? options.seconds : 10.0;
    session->engine->runFor(seconds, options.frameTime);
    // Saved before the scene errors are looked at, so the settings are written even when the run
    // ends with 2. A data error takes precedence over a failed save in the exit code.
    const bool saved = saveAtExit(*session);
    // A scene that failed to load along the way (logged already) is a data error too.
    if (!session->sceneErrors->empty()) return 2;
    return saved ? 0 : kExitSaveFailed;
}

// --record-mix: the headless run with every voice mixed to stereo, then written and measured.
int runRecordingMix(const AppOptions& options) {
    MixRecorder recorder;
    recorder.from = options.mixFrom;
    // Looks the camera up on each call, so it keeps working when a scene change replaces the
    // cameras. The first active one in the registry's order is used, and a default Vec3 when there
    // is none.
    recorder.fallbackListener = [] {
        for (FollowCamera* cam : Engine::current().registry<FollowCamera>().snapshot())
            if (cam->isActiveAndEnabled()) return cam->viewPosition();
        return Vec3{};
    };
    AudioSystem::setBackend(&recorder);
    const int rc = runHeadless(options);
    // The recorder is a local of this function, so the audio system must let go of it before it is
    // destroyed.
    AudioSystem::setBackend(nullptr);
    std::string error;
    // The mix is written and measured even when the run itself failed; that run's code is still
    // returned at the end. A failed write returns 2 instead.
    if (!writeBytes(options.recordMix, encodeWav(recorder.samples(), recorder.rate(), 2), error)) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const LoudnessFigures f = measureLoudness(recorder.samples(), 2, recorder.rate());
    std::printf(
        "%s: %.1f s, integrated %.1f LUFS, loudest 400 ms %.1f LUFS, peak %.1f dBFS, %d clipped, "
        "RMS left %.1f / right %.1f dBFS\n",
        options.recordMix.c_str(), f.seconds, f.integratedLufs, f.maxMomentaryLufs, f.peakDb, f.clipped, f.leftRmsDb,
        f.rightRmsDb);
    std::printf("  limiter: deepest cut %.1f dB, %.2f s of the mix touched\n", recorder.deepestLimitDb(),
                static_cast<double>(recorder.limitedSamples()) / recorder.rate());
    // The loudest contributors, as RMS over the whole mix had each played alone, and their side.
    struct Row {
        double total;
        std::string clip;
        double rightMinusLeftDb;
    };
    std::vector<Row> rows;
    // The samples are left and right in turn, so two of them make one frame. The minimum of 1
    // avoids dividing by zero for an empty recording.
    const double frames = std::max<double>(1, static_cast<double>(recorder.samples().size()) / 2);
    // Clips that added no energy are left out. The 1e-12 keeps the ratio finite when one side is
    // silent: right 1 and left 0 give about +120 dB, equal sides give 0 dB.
    for (const auto& [clip, e] : recorder.energyByClip())
        if (e.left + e.right > 0)
            rows.push_back({e.left + e.right, clip, 10 * std::log10((e.right + 1e-12) / (e.left + 1e-12))});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.total > b.total; });
    // Prints at most the twelve loudest. Energy over 2 * frames is the mean square across both
    // channels: 200 over 10000 frames is 0.01, which prints as -20 dBFS.
    for (size_t i = 0; i < rows.size() && i < 12; ++i)
        std::printf("  %-24s %6.1f dBFS RMS before the bus gain, right %+.1f dB over left\n", rows[i].clip.c_str(),
                    10 * std::log10(rows[i].total / (2 * frames)), rows[i].rightMinusLeftDb);
    return rc;
}

}  // namespace dusk

int main(int argc, char** argv) {
    using namespace dusk;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "dusk-acre: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    // The art tools come before the choice between window and headless, so they need neither a
    // session nor a display.
    if (!options->contactSheet.empty() || !options->soundName.empty()) return runArtTool(*options);
    if (!options->recordMix.empty()) {
        if (!options->headless) {
            std::fprintf(stderr, "dusk-acre: --record-mix goes with --headless (a window plays to the speakers)\n");
            return 2;
        }
        return runRecordingMix(*options);
    }
    if (!options->headless) {
        // A negative result means this build has no window, and control falls through to the
        // headless run. Results from 0 up are final, including failures.
        const int rc = runWindowed(*options);
        if (rc >= 0) return rc;
    }
    return runHeadless(*options);
}

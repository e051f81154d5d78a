/*
 * Turns the argument list into one AppOptions value, or into an error text and nullopt at the
 * first argument it cannot accept. A single pass walks the list by index; options that take a
 * value pull the next argument through shared lambdas that move the same index on. Numbers go
 * through a strict text conversion and a range test before they count. Rules that span several
 * options are checked after the pass, so the order of arguments does not matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dusk {
namespace {
// A day of game time; the smallest step that still makes progress; a frame no longer than the clock takes.
constexpr double kMaxSeconds = 86400;
constexpr double kMinFrameTime = 0.0001;
constexpr double kMaxFrameTime = 1;
// Upper limit for width and height alike; the same constant is printed in the --resolution error,
// so test and message stay in step.
constexpr int kMaxSide = 16384;

// Formats a limit for an error message: %g drops trailing zeros, so 86400 prints as "86400" and
// 0.0001 as "0.0001", where std::to_string would give "86400.000000" and "0.000100".
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// True only when the whole string was used: "1.5s" stops at the 's' and fails. The empty string
// needs its own test, because strtod then leaves end on the terminator. "inf" and "nan" pass here,
// so the caller must test for finite values. out is written even on failure.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
}  // namespace

const char* usageText() {
    return "usage: dusk-acre [--headless] [--scene NAME] [--seed N] [--prefs FILE]\n"
           "                 [--seconds N] [--frame-time S] [--script FILE] [--dump-at SECONDS]\n"
           "                 [--windowed | --fullscreen] [--resolution WxH] [--touch] [--no-vsync]\n"
           "                 [--screenshot FILE --at SECONDS] [--ads-config FILE] [--bot]\n"
           "                 [--record-mix OUT.wav [--mix-from SECONDS]]  (headless)\n"
           "       dusk-acre --contact-sheet OUT.png | --render-sound NAME OUT.wav\n";
}

// A repeated option with a value overwrites the earlier one. --help only sets a flag and parsing
// goes on, so a bad argument after it still gives an error.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the element, not to the index, so error messages still name the option after
        // value() has moved i on.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop's own ++i land past the value, which would otherwise be
            // parsed as an option.
            out = args[++i];
            return true;
        };
        // Seconds on the command line: finite and within what a run can use.
        auto number = [&](double& out, double lo = 0, double hi = kMaxSeconds) {
            std::string v;
            if (!value(v)) return false;
            // NaN compares false with both limits, so the range tests alone would let it through.
            if (!toDouble(v, out) || !std::isfinite(out) || out < lo || out > hi) {
                error = a + " needs a number from " + shortNumber(lo) + " to " + shortNumber(hi) +
                        " (seconds), got \"" + v + "\"";
                return false;
            }
            return true;
        };
        double d = 0;
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--touch")
            o.touch = true;
        else if (a == "--no-vsync")
            o.noVsync = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--seconds") {
            // The lower limit of 0 means the default of -1, which stands for no given length,
            // cannot be typed in.
            if (!number(o.seconds)) return std::nullopt;
        } else if (a == "--frame-time") {
            if (!number(o.frameTime, kMinFrameTime, kMaxFrameTime)) return std::nullopt;
            // Records that the option was present, since a value equal to the default would look
            // the same as none.
            o.frameTimeGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            // from_chars takes no sign or leading space here, so "-1" fails, as do an empty value
            // and one too large for the type. "12x" converts to 12 but stops early, which the
            // pointer test catches.
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--prefs") {
            if (!value(o.prefsFile)) return std::nullopt;
        } else if (a == "--ads-config") {
            if (!value(o.adsConfig)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--dump-at") {
            if (!number(d)) return std::nullopt;
            // Goes through d because number() fills a plain double; the optional is set only on
            // success, and --dump-at 0 still counts as given.
            o.dumpAt = d;
        } else if (a == "--contact-sheet") {
            if (!value(o.contactSheet)) return std::nullopt;
        } else if (a == "--render-sound") {
            if (!value(o.soundName)) return std::nullopt;
            // The one option with two values: value() took the name, and the file is fetched by
            // hand so that the message can mention both.
            if (i + 1 >= args.size()) {
                error = "--render-sound needs a sound name and a WAV file";
                return std::nullopt;
            }
            o.soundOut = args[++i];
        } else if (a == "--record-mix") {
            if (!value(o.recordMix)) return std::nullopt;
        } else if (a == "--mix-from") {
            if (!number(o.mixFrom)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--at") {
            if (!number(d)) return std::nullopt;
            o.screenshotAt = d;
        } else if (a == "--resolution") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok) {
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                // Both halves must be used up to their ends. "1280x720" has x at 4 and gives 1280
                // and 720; "1280x720x2" fails because the second number stops at the next 'x', and
                // "x720" because the first half is empty.
                ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
                     r2.ptr == v.data() + v.size() && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
            }
            if (!ok) {
                error = "--resolution needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) + ", got \"" + v +
                        "\"";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // The bot is the player: a script or a dump would play or stop the same run from outside.
    if (o.bot && (!o.script.empty() || o.dumpAt)) {
        error = "--bot plays the run by itself: it does not go with --script or --dump-at";
        return std::nullopt;
    }
    return o;
}

}  // namespace dusk

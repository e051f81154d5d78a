#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace dusk {
namespace {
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
           "                 [--screenshot FILE --at SECONDS] [--ads-config FILE]\n";
}

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](double& out) {
            std::string v;
            if (!value(v)) return false;
            if (!toDouble(v, out)) {
                error = a + " needs a number, got \"" + v + "\"";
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
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--seconds") {
            if (!number(o.seconds)) return std::nullopt;
        } else if (a == "--frame-time") {
            if (!number(o.frameTime)) return std::nullopt;
            o.frameTimeGiven = true;
            if (o.frameTime <= 0) {
                error = "--frame-time must be positive";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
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
            o.dumpAt = d;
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
                ok = r1.ec == std::errc() && r2.ec == std::errc() && r2.ptr == v.data() + v.size() && w > 0 && h > 0;
            }
            if (!ok) {
                error = "--resolution needs WIDTHxHEIGHT, got \"" + v + "\"";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace dusk

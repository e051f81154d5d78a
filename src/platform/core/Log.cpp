#include "platform/core/Log.h"

#include <cstdio>

namespace dusk {
namespace {
struct LogState {
    bool captureOnly = false;
    std::vector<std::string> lines;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void log(std::string_view line) {
    auto& s = state();
    s.lines.emplace_back(line);
    if (!s.captureOnly) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void LogSink::captureOnly(bool on) { state().captureOnly = on; }
bool LogSink::capturing() { return state().captureOnly; }
const std::vector<std::string>& LogSink::lines() { return state().lines; }
void LogSink::clear() { state().lines.clear(); }
bool LogSink::contains(std::string_view line) {
    for (const auto& l : state().lines)
        if (l == line) return true;
    return false;
}

}  // namespace dusk

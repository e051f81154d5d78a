/*
 * Appends log lines to one shared in-memory list and, unless capturing, echoes them to standard
 * error. LogSink sets the two flags that log() reads and gives access to the list; both work on
 * one static state without a lock.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace dusk {
namespace {
struct LogState {
    bool captureOnly = false;
    bool keepAll = false;
    std::vector<std::string> lines;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void log(std::string_view line) {
    auto& s = state();
    // A long session logs without end; drop the older half at twice the bound (amortised).
    if (!s.captureOnly && !s.keepAll && s.lines.size() >= 2 * LogSink::kKeptWhilePlaying)
        s.lines.erase(s.lines.begin(), s.lines.end() - (LogSink::kKeptWhilePlaying - 1));
    s.lines.emplace_back(line);
    if (!s.captureOnly) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void LogSink::captureOnly(bool on) { state().captureOnly = on; }
void LogSink::keepAll(bool on) { state().keepAll = on; }
bool LogSink::capturing() { return state().captureOnly; }
// Hands out the live list, so the next log() or clear() can invalidate iterators into it.
const std::vector<std::string>& LogSink::lines() { return state().lines; }
void LogSink::clear() { state().lines.clear(); }
bool LogSink::contains(std::string_view line) {
    for (const auto& l : state().lines)
        if (l == line) return true;
    return false;
}

}  // namespace dusk

#pragma once
// One debug log for the whole game: a line per call. Play writes to standard
// error; tests and scenarios capture the lines instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

void log(std::string_view line);

class LogSink {
public:
    // Lines go to standard error unless capturing.
    static void captureOnly(bool on);
    static bool capturing();
    // While playing (not capturing, no script keeping them) only the last
    // kKeptWhilePlaying lines stay in memory; tests and scripts see every line.
    static constexpr size_t kKeptWhilePlaying = 1000;
    static void keepAll(bool on);
    static const std::vector<std::string>& lines();
    static void clear();
    // Whether any captured line equals the text exactly.
    static bool contains(std::string_view line);
};

}  // namespace dusk

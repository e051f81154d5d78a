#pragma once
// A small fixture: a fresh engine with captured log, scripted input and an
// in-memory-free temp prefs file; run it for N seconds at a chosen frame time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

namespace dusk::test {

class Harness {
public:
    explicit Harness(double frameTime = 1.0 / 60.0) : frameTime(frameTime) {
        LogSink::captureOnly(true);
        LogSink::clear();
        engine = std::make_unique<Engine>();
        engine->addInputSource(&input);
    }
    ~Harness() {
        engine.reset();
        LogSink::clear();
    }
    void run(double seconds) { engine->runFor(seconds, frameTime); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(frameTime);
    }
    double now() const { return engine->time().realtime(); }
    bool logged(const std::string& line) const { return LogSink::contains(line); }

    double frameTime;
    ScriptedInput input;
    std::unique_ptr<Engine> engine;
};

// A fresh temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace dusk::test

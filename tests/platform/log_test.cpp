// The debug log: lines kept in memory are bounded while playing, every line
// kept while capturing (tests) or while a script may ask about them.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace dusk {
namespace {

TEST(Log, LinesKeptInMemoryAreBoundedWhilePlaying) {
    const bool wasCapturing = LogSink::capturing();
    LogSink::clear();
    LogSink::captureOnly(false);
    LogSink::keepAll(false);
    testing::internal::CaptureStderr();
    const size_t n = 5 * LogSink::kKeptWhilePlaying;
    for (size_t i = 0; i < n; ++i) log("line " + std::to_string(i));
    const size_t keptWhilePlaying = LogSink::lines().size();
    const std::string last = LogSink::lines().back();
    // A script run keeps every line.
    LogSink::clear();
    LogSink::keepAll(true);
    for (size_t i = 0; i < n; ++i) log("line " + std::to_string(i));
    const size_t keptForScript = LogSink::lines().size();
    const std::string printed = testing::internal::GetCapturedStderr();
    LogSink::keepAll(false);
    LogSink::captureOnly(wasCapturing);
    LogSink::clear();

    EXPECT_GE(keptWhilePlaying, LogSink::kKeptWhilePlaying);
    EXPECT_LE(keptWhilePlaying, 2 * LogSink::kKeptWhilePlaying);
    EXPECT_EQ(last, "line " + std::to_string(n - 1)) << "the newest lines stay";
    EXPECT_EQ(keptForScript, n);
    EXPECT_NE(printed.find("line 0\n"), std::string::npos) << "every line still reaches standard error";
}

}  // namespace
}  // namespace dusk

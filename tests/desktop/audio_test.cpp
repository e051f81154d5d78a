// Sound without a device: the game goes on silent, says so once, never fails.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/desktop/AlAudio.h"
#include "support/Harness.h"

namespace dusk::desktop {
namespace {

TEST(AlAudio, NoDeviceMeansSilentWithOneLogLine) {
    test::Harness h;
    AlAudio audio;
    if (audio.open()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_FALSE(audio.isOpen());
    AudioSystem::setBackend(&audio);
    GameObject* o = h.engine->create("Source");
    auto* src = o->addComponent<AudioSource>();
    auto clip = std::make_unique<AudioClip>("beep", 0.5f, 8000, std::vector<float>(4000, 0.1f));
    src->clip = clip.get();
    src->loop = true;
    src->play();
    h.frames(30);
    // Playback bookkeeping goes on as if heard.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(AudioSystem::played().empty());
    int lines = 0;
    for (const std::string& l : LogSink::lines()) lines += l.find("audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(h.logged("no audio device: playing silently"));
    AudioSystem::setBackend(nullptr);
}

// Runs in a fresh process started by the test below, with the log going where a player's does.
TEST(AlAudio, DISABLED_OpensWithTheRealStandardError) {
    LogSink::captureOnly(false);
    AlAudio audio;
    audio.open();
    audio.open();  // a retry that fails again says nothing more
}

// What the user sees: standard error of a start with no sound device, not only the captured log.
TEST(AlAudio, NoDeviceIsSaidOnceOnStandardError) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    // No backend OpenAL knows by that name: there is no device to open.
    const std::string cmd =
        "ALSOFT_DRIVERS=no-such-driver '" + self.string() +
        "' --gtest_also_run_disabled_tests --gtest_filter=AlAudio.DISABLED_OpensWithTheRealStandardError"
        " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) err.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err, "no audio device: playing silently\n");
}

}  // namespace
}  // namespace dusk::desktop

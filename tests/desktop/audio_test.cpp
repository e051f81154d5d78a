// Sound without a device: the game goes on silent, says so once, never fails.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dusk::desktop

// The crow's tutorial outside (two timelines, line 1 by arrival or the 30 s
// fallback) and the walk prompt inside.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/FollowCamera.h"
#include "story/StoryRig.h"
#include "story/moveTutorial.h"
#include "story/tutorialEvent.h"

namespace dusk::test {
namespace {

// The crow's scene, wired while its root is hidden. The tutorial component is left disabled, so
// each test picks T0 by enabling it, with the player still 50 units away.
struct CrowRig : StoryRig {
    GameObject* crowSpot = nullptr;
    tutorialEvent* tutorial = nullptr;
    SphereCollider* sphere = nullptr;
    FollowCamera* camera = nullptr;
    GameObject* view = nullptr;
    GameObject* imgBox = nullptr;
    GameObject* textBox = nullptr;
    std::vector<GameObject*> lines;
    Animator* crowAnim = nullptr;
    Animator* frameAnim = nullptr;
    Animator* stickAnim = nullptr;
    GameObject* crow = nullptr;
    GameObject* flyTo = nullptr;
    GameObject* stick = nullptr;
    GameObject* crowCol = nullptr;

    CrowRig() {
        camera = make("Camera")->addComponent<FollowCamera>();
        camera->follow = player;
        view = make("View");
        imgBox = make("Portrait", nullptr, false);
        textBox = make("Panel", nullptr, false);
        for (int i = 0; i < 5; ++i) lines.push_back(make("Line" + std::to_string(i), nullptr, false));
        frameAnim = animator("Frame", "crowFrame");
        crowSpot = make("CrowOutside", nullptr, false);
        crowSpot->localPosition = {0, 0, 0};
        sphere = crowSpot->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 1.5f;
        crowSpot->addComponent<AudioSource>()->clip = clip("crow_fly");
        crow = make("Crow", crowSpot);
        crow->localPosition = {0.5f, 0.9f, 0};
        crowAnim = animator("Sprite", "crow", crow);
        stickAnim = animator("Stick", "carriedStick", crow);
        flyTo = make("FlyTo");
        flyTo->localPosition = {10, 0, 0};
        stick = make("Stick", crowSpot, false);
        crowCol = make("Collider", crowSpot);
        tutorial = crowSpot->addComponent<tutorialEvent>();
        // Disabled before the root is shown at the end, so showing the root starts no timeline.
        tutorial->setEnabled(false);
        tutorial->imgBox = imgBox;
        tutorial->textBox = textBox;
        // The order matters: the index in this list is the line number that shownLine and the
        // expected spans use.
        for (GameObject* l : lines) tutorial->tutoText.emplace_back(l);
        tutorial->crowAnim = crowAnim;
        tutorial->crowFrameAnim = frameAnim;
        tutorial->stickAnim = stickAnim;
        tutorial->vCam = camera;
        tutorial->newFollow = view;
        tutorial->crowObj = crow;
        tutorial->newParent = flyTo;
        tutorial->getableStick = stick;
        tutorial->crowCol = crowCol;
        // Shown last, once the references are filled in, so nothing wakes up with half of its
        // fields set.
        crowSpot->setActive(true);
    }

    // The line shown now, if any.
    std::optional<int> shownLine() const {
        // Returns the lowest line that is up, so with two lines showing at once the higher one
        // would go unnoticed.
        for (int i = 0; i < 5; ++i)
            if (lines[i]->activeSelf()) return i;
        return std::nullopt;
    }
};

// One line's time on screen, with the moment within it when the crow falls silent.
struct Span {
    int line;
    double from, to;  // seconds after T0
    // Counted from the start of the line, not from T0: the speaking flag is expected to be true
    // before it and false after.
    float speaks;
};

// Line 1 at `first`, then the chain's pauses (16, 18, 20 s) between lines shown 10 s each.
std::vector<Span> expectedLines(double first) {
    // With the fallback at 30 the lines start at 30, 56, 84 and 114; with an arrival at 5 they
    // start at 5, 31, 59 and 89. The last line does not move with the first: it runs from 152 to
    // 164 in either case.
    return {{0, first, first + 10, 6.1f},
            {1, first + 26, first + 36, 5.5f},
            {2, first + 54, first + 64, 5.9f},
            {3, first + 84, first + 94, 3.7f},
            {4, 152, 164, 8}};
}

TEST(CrowTutorial, LinesFollowTheArrivalOrTheFallbackAndTheDepartureComesAtItsOwnTime) {
    struct Case {
        const char* name;
        std::optional<double> arrival;  // seconds after T0 that the player walks in
        double firstLine;
    };
    // The three cases cover the fallback alone, an early arrival, and an arrival one second before
    // the fallback would have started the line.
    const Case cases[] = {{"never comes", std::nullopt, 30}, {"comes at 5 s", 5, 5}, {"comes at 29 s", 29, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrowRig rig;
        rig.runFor(0.5);
        EXPECT_EQ(rig.tutorial->runningSequences(), 0u) << "nothing runs before it is switched on";
        rig.tutorial->setEnabled(true);
        rig.h.frames(1);
        const double t0 = rig.clock() - rig.h.frameTime;  // started before this frame
        const auto at = [&](double t) { return rig.clock() - t0 >= t; };
        const auto spans = expectedLines(c.firstLine);
        bool arrived = false, leftNoted = false, stickNoted = false;
        double cameraBackAt = -1, crowLeftAt = -1, stickAt = -1;
        // Runs past the last timed event, the end of the final line at 164 s.
        while (!at(166)) {
            if (c.arrival && !arrived && at(*c.arrival)) {
                arrived = true;
                // The origin is the centre of the crow's 1.5 unit trigger; the frame run next is
                // the first that can notice the player there.
                rig.player->setPosition({0, 0, 0});
            }
            rig.h.frames(1);
            const double t = rig.clock() - t0;
            // The camera follows the player before the arrival too. Waiting for the arrival plus
            // 0.1 s keeps that earlier state from being taken for the camera's return.
            if (arrived && cameraBackAt < 0 && rig.camera->follow.get() == rig.player && t > *c.arrival + 0.1)
                cameraBackAt = t;
            // The time is noted once, at the first frame that shows the change. If it never comes
            // the time stays -1 and the check after the loop fails.
            if (!leftNoted && rig.crow->parent() == rig.flyTo) crowLeftAt = t, leftNoted = true;
            if (!stickNoted && rig.stick->activeSelf()) stickAt = t, stickNoted = true;
            // Away from the edges, exactly the expected line is up, with its box.
            std::optional<int> want;
            bool nearEdge = false;
            for (const Span& s : spans) {
                // For a line from 5 to 15 s, times between 5.05 and 14.95 want that line. Times
                // within 0.05 s of either edge are skipped, since the frame that switches may fall
                // on either side. Anywhere else want stays empty and no line may be up.
                if (t > s.from + 0.05 && t < s.to - 0.05) want = s.line;
                nearEdge |= std::abs(t - s.from) <= 0.05 || std::abs(t - s.to) <= 0.05;
            }
            if (nearEdge) continue;
            ASSERT_EQ(rig.shownLine(), want) << "at T0 + " << t;
            ASSERT_EQ(rig.textBox->activeSelf(), want.has_value()) << "at T0 + " << t;
            ASSERT_EQ(rig.imgBox->activeSelf(), want.has_value()) << "at T0 + " << t;
            if (want) {
                const Span& s = spans[static_cast<size_t>(*want)];
                const double into = t - s.from;
                // The same margin applies to the end of speech. For the first line, 6.0 s in must
                // still be speaking, 6.2 s in must be silent, and 6.05 to 6.15 is not checked.
                if (std::abs(into - s.speaks) > 0.05) {
                    ASSERT_EQ(rig.crowAnim->getBool("speaking"), into < s.speaks) << "at T0 + " << t;
                }
            }
        }
        EXPECT_EQ(rig.tutorial->triggered, c.arrival.has_value());
        EXPECT_FALSE(rig.sphere->enabled());
        if (c.arrival) {
            // An arrival at 5 s should bring the camera back at about 7.5 s.
            EXPECT_NEAR(cameraBackAt, *c.arrival + 2.5, 0.05);
        }
        EXPECT_NEAR(crowLeftAt, 160, 0.05);
        EXPECT_NEAR(stickAt, 161.55, 0.05);
        EXPECT_FALSE(rig.crowCol->activeSelf());
        EXPECT_TRUE(rig.crowAnim->getBool("destroy"));
        EXPECT_TRUE(rig.stickAnim->getBool("destroy"));
        EXPECT_TRUE(rig.played("crow_fly"));
        // The crow stood at x = 0.5 under a parent at 0, and its new parent is at x = 10. Keeping
        // the local position instead of the world one would put it at 10.5.
        EXPECT_NEAR(rig.crow->position().x, 0.5, 1e-4) << "re-parented where it stood";
    }
}

TEST(CrowTutorial, ArrivingMovesTheCameraToTheCrowAndBack) {
    CrowRig rig;
    rig.tutorial->setEnabled(true);
    rig.runFor(3);
    // Teleporting already runs one frame, so the camera and the first line can be checked straight
    // away.
    rig.teleport({0, 0, 0});
    EXPECT_EQ(rig.camera->follow.get(), rig.view);
    EXPECT_TRUE(rig.lines[0]->activeSelf());
    // The two waits, 2.4 s and then 0.2 s more, fall on either side of the camera's 2.5 s stay on
    // the crow.
    rig.runFor(2.4);
    EXPECT_EQ(rig.camera->follow.get(), rig.view);
    rig.runFor(0.2);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(CrowTutorial, ReachingTheCrowAfterTheFallbackChangesNothing) {
    CrowRig rig;
    rig.tutorial->setEnabled(true);
    // One second past the fallback, so the first line is already up when the player arrives.
    rig.runFor(31);
    ASSERT_TRUE(rig.lines[0]->activeSelf());
    rig.teleport({0, 0, 0});
    rig.runFor(0.5);
    EXPECT_FALSE(rig.tutorial->triggered);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(CrowTutorial, PausedTimeHoldsTheTimelines) {
    CrowRig rig;
    rig.tutorial->setEnabled(true);
    rig.runFor(20);
    rig.h.engine->time().setTimeScale(0);
    rig.h.run(30);  // real time passes, game time does not
    rig.h.engine->time().setTimeScale(1);
    EXPECT_FALSE(rig.lines[0]->activeSelf());
    // The 20 s before the pause and these 10.1 s add up to 30.1, just past the fallback. Had the
    // pause counted, the line would have been up before this wait.
    rig.runFor(10.1);
    EXPECT_TRUE(rig.lines[0]->activeSelf());
}

struct WalkPromptRig : StoryRig {
    moveTutorial* prompt = nullptr;
    GameObject* label = nullptr;
    GameObject* box = nullptr;
    GameObject* portrait = nullptr;
    Animator* frame = nullptr;

    // The prompt's object stays hidden until its fields are set, so its timers start from a
    // complete setup. One animator stands in for both the crow and its frame, which leaves a
    // single speaking flag to check.
    WalkPromptRig() {
        label = make("WalkText", nullptr, false);
        box = make("Panel", nullptr, false);
        portrait = make("Portrait", nullptr, false);
        frame = animator("Frame", "crowFrame");
        GameObject* o = make("WalkPrompt", nullptr, false);
        prompt = o->addComponent<moveTutorial>();
        prompt->playerController = mover;
        prompt->timeToActive = 2;
        // Counted from when the prompt appears: shown at 2 s, the crow speaks until 5 s.
        prompt->stopSpeakingTime = 3;
        prompt->textTuto = label;
        prompt->textBox = box;
        prompt->crowImg = portrait;
        prompt->crowFrameAnim = frame;
        prompt->crowAnim = frame;
        player->setPosition({0, 0, 0});
        o->setActive(true);
    }
};

TEST(WalkPrompt, ShownToAStillPlayerAndClosedByWalking) {
    struct Case {
        const char* name;
        std::optional<double> walksAt;  // seconds after the prompt's object is shown
        double walksFor;
        bool everShown;
        std::optional<double> closedAt;
    };
    // Walking from 1 s on, before the prompt is due at 2 s, closes it without its label ever
    // appearing. Walking on from 3 s closes it only at 5 s, when the speech ends.
    const Case cases[] = {
        {"never walks", std::nullopt, 0, true, std::nullopt},
        {"walks before it shows", 1, 9, false, 1},
        {"a few steps while the crow speaks", 2.5, 0.2, true, 6},
        {"walks on from while the crow speaks", 3, 9, true, 5},  // the first moving frame after it spoke
        {"walks after the crow spoke", 6, 9, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkPromptRig rig;
        // Closing destroys the prompt's object, so rig.prompt must not be used after that. The Ref
        // turns false instead, which is how the loop notices the closing.
        Ref<GameObject> promptObject(rig.prompt->gameObject());
        const double t0 = rig.clock();
        bool shown = false;
        double closedAt = -1, shownAt = -1;
        while (rig.clock() - t0 < 9) {
            const double t = rig.clock() - t0;
            // Set before each frame, so the walker moves within the same frame. A case without a
            // start time never walks.
            rig.walker->walking = c.walksAt && t >= *c.walksAt && t < *c.walksAt + c.walksFor;
            rig.h.frames(1);
            if (rig.label->activeSelf() && !shown) shown = true, shownAt = rig.clock() - t0;
            if (!promptObject && closedAt < 0) closedAt = rig.clock() - t0;
        }
        EXPECT_EQ(shown, c.everShown);
        if (c.everShown) {
            EXPECT_NEAR(shownAt, 2, 0.03);
        }
        if (c.closedAt) {
            EXPECT_NEAR(closedAt, *c.closedAt, 0.05);
            EXPECT_FALSE(rig.label->activeSelf());
            EXPECT_FALSE(rig.box->activeSelf());
            EXPECT_FALSE(rig.portrait->activeSelf());
            EXPECT_FALSE(rig.frame->getBool("speaking"));
        } else {
            // Without walking the prompt stays open to the end of the 9 s, though the speech ended
            // at 5 s.
            EXPECT_TRUE(promptObject);
            EXPECT_TRUE(rig.label->activeSelf());
            EXPECT_FALSE(rig.frame->getBool("speaking")) << "speaking stops after 3 s";
        }
    }
}

}  // namespace
}  // namespace dusk::test

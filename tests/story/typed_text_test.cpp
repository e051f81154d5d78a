// Typed text: tags appear whole, sentence ends pause twelve times as long, and a
// label shown again types its whole text once more, never a cut or doubled one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "story/StoryRig.h"
#include "story/blackScreenFadeEnter.h"
#include "story/textDisplay.h"

namespace dusk::test {
namespace {

struct Typed {
    double at;  // seconds after the label was shown
    std::string text;
};

// A label created hidden, so its typing starts when a test shows it and not while the components
// are being added.
struct Label {
    StoryRig& rig;
    GameObject* object;
    Text* text;
    textDisplay* typer;

    Label(StoryRig& r, const std::string& content, float letterDelay = 0.1f)
        : rig(r), object(r.make("Label", nullptr, false)) {
        text = object->addComponent<Text>();
        text->text = content;
        typer = object->addComponent<textDisplay>();
        typer->textLabel = text;
        typer->letterDelay = letterDelay;
    }

    // Shows the label and records each text it shows for `seconds`.
    std::vector<Typed> showAndWatch(double seconds) {
        const double shownAt = rig.clock();
        object->setActive(true);
        // The first entry is read right after showing, before any frame runs, so the first letter
        // has to appear on activation itself.
        std::vector<Typed> seen{{0, text->text}};
        const double until = shownAt + seconds;
        while (rig.clock() < until - 1e-6) {
            rig.h.frames(1);
            // Only changes are recorded, so a pause shows up as a gap between two times, and two
            // letters typed within one frame would count as one entry.
            if (text->text != seen.back().text) seen.push_back({rig.clock() - shownAt, text->text});
        }
        return seen;
    }
};

void expectTimeline(const std::vector<Typed>& seen, const std::vector<Typed>& want) {
    // A size mismatch leaves this function, so the loop cannot read past the end of seen; the
    // calling test goes on.
    ASSERT_EQ(seen.size(), want.size()) << "last seen: " << seen.back().text;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(seen[i].text, want[i].text);
        EXPECT_NEAR(seen[i].at, want[i].at, 0.021);  // one frame
    }
}

TEST(TypedText, RevealTimelines) {
    struct Case {
        const char* name;
        std::string full;
        std::vector<Typed> timeline;
    };
    // At 0.1 s a letter, "Hi." is complete at 0.2 s and the full stop holds the next character for
    // 12 x 0.1 = 1.2 s, so the space comes at 1.4. A tag takes no turn of its own but arrives with
    // the character after it: "<br>b" is added in one step, and "<sprite=4> " is there at 0 with
    // its space.
    const Case cases[] = {
        {"one character per letter delay", "abc", {{0, "a"}, {0.1, "ab"}, {0.2, "abc"}}},
        {"a tag comes whole, with no wait", "a<br>b", {{0, "a"}, {0.1, "a<br>b"}}},
        {"a glyph tag first", "<sprite=4> go", {{0, "<sprite=4> "}, {0.1, "<sprite=4> g"}, {0.2, "<sprite=4> go"}}},
        {"sentence ends wait twelve letters",
         "Hi. Yo",
         {{0, "H"}, {0.1, "Hi"}, {0.2, "Hi."}, {1.4, "Hi. "}, {1.5, "Hi. Y"}, {1.6, "Hi. Yo"}}},
        {"! and ? too", "a!b?c", {{0, "a"}, {0.1, "a!"}, {1.3, "a!b"}, {1.4, "a!b?"}, {2.6, "a!b?c"}}},
        {"a lone < is a letter", "a<b", {{0, "a"}, {0.1, "a<"}, {0.2, "a<b"}}},
        {"a > before the < closes nothing",
         "a>b<c",
         {{0, "a"}, {0.1, "a>"}, {0.2, "a>b"}, {0.3, "a>b<"}, {0.4, "a>b<c"}}},
        {"a letter of two bytes is one letter",
         "\xc3\xa9t\xc3\xa9",
         {{0, "\xc3\xa9"}, {0.1, "\xc3\xa9t"}, {0.2, "\xc3\xa9t\xc3\xa9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryRig rig;
        Label label(rig, c.full);
        expectTimeline(label.showAndWatch(4), c.timeline);
        EXPECT_EQ(label.typer->fullText, c.full);
    }
}

TEST(TypedText, AnEmptyTextEndsAtOnce) {
    StoryRig rig;
    Label label(rig, "");
    label.object->setActive(true);
    // No frame has run yet: an empty text must finish during activation and leave no sequence
    // behind.
    EXPECT_EQ(label.text->text, "");
    EXPECT_EQ(label.typer->runningSequences(), 0u);
}

TEST(TypedText, TheDefaultPauseIsATenth) {
    StoryRig rig;
    Label label(rig, "abcd");
    // Replaces the helper's own 0.1 with the component's default, so the test measures that
    // default. The fourth letter comes after three pauses, at 0.3 s.
    label.typer->letterDelay = textDisplay().letterDelay;
    const auto seen = label.showAndWatch(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[3].at, 0.3, 0.021);
}

// A reveal cut short by hiding the label must not become the text typed next time.
TEST(TypedText, ShownAgainMidRevealTypesTheWholeTextOnce) {
    StoryRig rig;
    const std::string full = "Take these seeds.";
    Label label(rig, full);
    // Letters come at 0, 0.1, 0.2 and 0.3 s, so stopping at 0.35 leaves exactly four.
    label.showAndWatch(0.35);
    ASSERT_EQ(label.text->text, "Take");
    label.object->setActive(false);
    rig.runFor(2);
    EXPECT_EQ(label.text->text, "Take") << "a hidden label types nothing";
    const auto again = label.showAndWatch(3);
    EXPECT_EQ(again.front().text, "T") << "starts over from the first letter";
    // Each recorded text must be a prefix of the full one, which rules out leftovers and doubled
    // letters at every step, not just at the end.
    for (const Typed& t : again) EXPECT_EQ(full.compare(0, t.text.size(), t.text), 0) << t.text;
    EXPECT_EQ(label.text->text, full);
    EXPECT_EQ(label.typer->fullText, full);
}

TEST(TypedText, ShownAgainAfterTheEndTypesItAgainNotDoubled) {
    StoryRig rig;
    Label label(rig, "Hey");
    label.showAndWatch(1);
    ASSERT_EQ(label.text->text, "Hey");
    label.object->setActive(false);
    // No frame runs between hiding and showing, so the restart cannot depend on one.
    label.object->setActive(true);
    EXPECT_EQ(label.text->text, "H");
    rig.runFor(1);
    EXPECT_EQ(label.text->text, "Hey");
}

// A hidden label given a new text (the scheme dropdown rewrites prompts) types the new one.
TEST(TypedText, ANewTextSetWhileHiddenIsTheOneTyped) {
    StoryRig rig;
    Label label(rig, "Hold <sprite=4> to refill.");
    label.showAndWatch(0.3);
    label.object->setActive(false);
    // Written over a half-typed text, so the typer has to tell this new content from its own
    // unfinished output.
    label.text->text = "Hold <sprite=13> to refill.";
    label.showAndWatch(4);
    EXPECT_EQ(label.text->text, "Hold <sprite=13> to refill.");
}

TEST(BlackScreenFade, OpaqueAtTheStartThenFadedOverTwoSecondsAndGone) {
    StoryRig rig;
    GameObject* cover = rig.make("Black", nullptr, false);
    auto* image = cover->addComponent<Image>();
    // Neither opaque nor clear, so the later check for 1 proves that the fader sets the alpha
    // itself.
    image->setAlpha(0.3f);
    auto* fade = rig.make("Fader", nullptr, false)->addComponent<blackScreenFadeEnter>();
    fade->blackScreen = image;
    fade->blackScreenObj = cover;
    fade->gameObject()->setActive(true);
    rig.h.frames(1);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FLOAT_EQ(image->alpha(), 1);
    rig.runFor(0.06);
    EXPECT_FLOAT_EQ(image->alpha(), 1) << "the fade waits 0.1 s";
    rig.runFor(1.06);  // 1 s into the fade
    EXPECT_NEAR(image->alpha(), 0.5, 0.03);
    rig.runFor(1.05);
    EXPECT_NEAR(image->alpha(), 0, 0.001);
    // The Ref turns false once the cover is destroyed, where the raw pointer would dangle. The two
    // waits below end just before and just after that moment, about 5.1 s from the start.
    Ref<GameObject> ref(cover);
    rig.runFor(2.8);
    EXPECT_TRUE(ref) << "kept until 5 s after the fade began";
    rig.runFor(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace dusk::test

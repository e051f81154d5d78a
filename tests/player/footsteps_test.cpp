// Footfalls: the step per surface (clip, volume and pitch ranges, dust
// colour), the zones that set the surface, and the walk animation's events.
#include "player/footSteps.h"

#include <gtest/gtest.h>

#include "player/PlayerRig.h"

namespace dusk::test {
namespace {

// Reuses a clip already registered under this name, so repeated calls across tests and rigs share
// one asset. A new clip is handed over to Assets, which is why callers get a plain pointer.
const AudioClip* clip(const char* name) {
    if (const auto* c = Assets::find<AudioClip>(name)) return c;
    return static_cast<const AudioClip*>(Assets::add(std::make_unique<AudioClip>(name, 0.2f)));
}

// Three distinct colours, so the smoke's colour tells which surface set it last. Stone has none of
// its own and is expected to show the wood colour.
constexpr Color kGrass{0.2f, 0.8f, 0.2f, 1}, kWood{0.6f, 0.4f, 0.2f, 1}, kDirt{0.4f, 0.3f, 0.1f, 1};

// A stepping object with its own audio source and a child smoke effect. The script's source field
// is left unset here, because the script is expected to find the AudioSource on its own object by
// the end of the first frame. The smoke neither starts by itself nor loops, so when it plays, a
// step started it.
struct Feet {
    explicit Feet(Engine& e, GameObject* parent = nullptr) {
        e.beginBatch();
        object = e.create("Feet", parent);
        source = object->addComponent<AudioSource>();
        smoke = e.create("StepSmoke", object)->addComponent<ParticleEffect>();
        smoke->playOnAwake = false;
        smoke->loop = false;
        steps = object->addComponent<footSteps>();
        steps->dirtStep = clip("testDirtStep");
        steps->woodStep = clip("testWoodStep");
        steps->stepSmoke = smoke;
        steps->grass = kGrass;
        steps->wood = kWood;
        steps->cropDirt = kDirt;
        e.endBatch();
    }
    GameObject* object;
    AudioSource* source;
    ParticleEffect* smoke;
    footSteps* steps;
};

// What a surface should sound like; volume and pitch each hold the lowest and highest allowed
// value.
struct Step {
    const char* clip;
    float volume[2], pitch[2];
};
// Wood and stone share one clip, and soil and grass share the other, so the clip name alone can't
// identify a surface. The ranges do: the loudest stone step, 0.24, is below the quietest wood
// step, 0.34.
constexpr Step kWoodStep{"testWoodStep", {0.34f, 0.58f}, {0.8f, 1.2f}};
constexpr Step kDirtStep{"testDirtStep", {0.34f, 0.58f}, {1.12f, 1.6f}};
constexpr Step kStoneStep{"testWoodStep", {0.1f, 0.24f}, {1.58f, 1.8f}};
constexpr Step kGrassStep{"testDirtStep", {0.28f, 0.5f}, {0.8f, 1.1f}};

// Grass is the fallback when no flag is set. Flags aren't exclusive: each one set plays its own
// step, in the order wood, soil, stone, and the last one leaves its clip and dust colour behind.
TEST(FootSteps, EachSurfaceHasItsClipRangesAndDust) {
    struct Case {
        const char* name;
        bool wood, dirt, stone;
        std::vector<Step> steps;  // in play order; the last one is heard
        Color dust;
    };
    const Case table[] = {
        {"grass", false, false, false, {kGrassStep}, kGrass},
        {"wood", true, false, false, {kWoodStep}, kWood},
        {"crop soil", false, true, false, {kDirtStep}, kDirt},
        {"stone", false, false, true, {kStoneStep}, kWood},
        {"wood and stone", true, false, true, {kWoodStep, kStoneStep}, kWood},
        {"wood and soil", true, true, false, {kWoodStep, kDirtStep}, kDirt},
        {"all three", true, true, true, {kWoodStep, kDirtStep, kStoneStep}, kWood},
    };
    // The steps are drawn at random, so the spread checks below need many samples to cover over 80
    // percent of each range reliably.
    constexpr int kSteps = 300;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Harness h;
        Feet feet(*h.engine);
        h.frames(1);
        EXPECT_EQ(feet.steps->source, feet.source);
        feet.steps->onWood = c.wood;
        feet.steps->onCropDirt = c.dirt;
        feet.steps->onStone = c.stone;
        // The record of played sounds is shared by all tests, so it must be emptied before
        // counting.
        AudioSystem::clearPlayed();
        for (int i = 0; i < kSteps; ++i) feet.steps->stepSound();
        const auto& played = AudioSystem::played();
        ASSERT_EQ(played.size(), kSteps * c.steps.size());
        for (size_t k = 0; k < c.steps.size(); ++k) {
            const Step& want = c.steps[k];
            SCOPED_TRACE(k);
            // Starting values outside every range, so the first record replaces both the minimum
            // and the maximum.
            float vMin = 9, vMax = -9, pMin = 9, pMax = -9;
            // Records of one footfall are adjacent, so a stride of steps.size() picks out one
            // surface. For wood and stone, k = 1 reads records 1, 3, 5 and so on, which are the
            // stone steps.
            for (size_t i = k; i < played.size(); i += c.steps.size()) {
                const auto& r = played[i];
                EXPECT_EQ(r.clip, want.clip);
                EXPECT_FALSE(r.oneShot);  // the source itself restarts
                vMin = std::min(vMin, r.volume), vMax = std::max(vMax, r.volume);
                pMin = std::min(pMin, r.pitch), pMax = std::max(pMax, r.pitch);
            }
            EXPECT_GE(vMin, want.volume[0]);
            EXPECT_LE(vMax, want.volume[1]);
            EXPECT_GE(pMin, want.pitch[0]);
            EXPECT_LE(pMax, want.pitch[1]);
            // Spread over the range, not a fixed value.
            EXPECT_GT(vMax - vMin, 0.8f * (want.volume[1] - want.volume[0]));
            EXPECT_GT(pMax - pMin, 0.8f * (want.pitch[1] - want.pitch[0]));
        }
        EXPECT_EQ(feet.source->clip->name(), c.steps.back().clip);
        EXPECT_TRUE(feet.source->isPlaying());
        EXPECT_EQ(feet.smoke->startColor, c.dust);
        EXPECT_TRUE(feet.smoke->isPlaying());
    }
}

TEST(FootSteps, SurfaceTexturesLayUnderTheStepWithoutChangingIt) {
    struct Case {
        const char* name;
        bool wood, dirt, stone;
        const char* layer;
        Step step;
    };
    const Case table[] = {
        {"grass", false, false, false, "testGrassLayer", kGrassStep},
        {"wood", true, false, false, "testWoodLayer", kWoodStep},
        {"crop soil", false, true, false, "testSoilLayer", kDirtStep},
        {"stone", false, false, true, "testStoneLayer", kStoneStep},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The same seed with and without the textures: the steps drawn are the same.
        std::vector<AudioSystem::PlayRecord> plain, layered;
        for (bool withLayers : {false, true}) {
            Harness h;
            // Equal seeds make the two runs comparable draw by draw. This holds only while playing
            // a texture takes no random numbers; an extra draw would shift every later step and
            // break the exact comparisons below.
            h.engine->random().setSeed(7);
            Feet feet(*h.engine);
            if (withLayers) {
                feet.steps->surfaceSource = h.engine->create("Texture", feet.object)->addComponent<AudioSource>();
                feet.steps->grassLayer = clip("testGrassLayer");
                feet.steps->soilLayer = clip("testSoilLayer");
                feet.steps->stoneLayer = clip("testStoneLayer");
                feet.steps->woodLayer = clip("testWoodLayer");
                feet.steps->layerVolume = 0.8f;
            }
            h.frames(1);
            feet.steps->onWood = c.wood;
            feet.steps->onCropDirt = c.dirt;
            feet.steps->onStone = c.stone;
            AudioSystem::clearPlayed();
            for (int i = 0; i < 50; ++i) feet.steps->stepSound();
            (withLayers ? layered : plain) = AudioSystem::played();
        }
        ASSERT_EQ(plain.size(), 50u);
        ASSERT_EQ(layered.size(), 100u);
        for (size_t i = 0; i < plain.size(); ++i) {
            const auto& texture = layered[2 * i];
            const auto& step = layered[2 * i + 1];  // the step is the last sound of each footfall
            EXPECT_EQ(step.clip, c.step.clip);
            EXPECT_EQ(step.volume, plain[i].volume);
            EXPECT_EQ(step.pitch, plain[i].pitch);
            EXPECT_EQ(texture.clip, c.layer);
            EXPECT_EQ(texture.source, "Feet/Texture");
            // The texture's volume follows how loud the step is within its range, reaching
            // layerVolume at the loudest. A wood step at 0.58 gives 0.8, and one at 0.34 gives
            // about 0.47.
            EXPECT_FLOAT_EQ(texture.volume, 0.8f * step.volume / c.step.volume[1]);
            // Dividing by the middle of the pitch range keeps the texture near its natural pitch.
            // Stone's middle is 1.69, so a step at 1.8 plays the texture at about 1.07 rather than
            // 1.8.
            EXPECT_FLOAT_EQ(texture.pitch, step.pitch / ((c.step.pitch[0] + c.step.pitch[1]) / 2));
        }
    }
    // A surface without a texture plays its step alone.
    Harness h;
    Feet feet(*h.engine);
    feet.steps->surfaceSource = h.engine->create("Texture", feet.object)->addComponent<AudioSource>();
    // Only wood gets a texture while the feet stand on grass, so a single dirt step should be
    // recorded.
    feet.steps->woodLayer = clip("testWoodLayer");
    h.frames(1);
    AudioSystem::clearPlayed();
    feet.steps->stepSound();
    ASSERT_EQ(AudioSystem::played().size(), 1u);
    EXPECT_EQ(AudioSystem::played()[0].clip, "testDirtStep");
}

TEST(FootSteps, TheWalkAnimationsFootfallsCallTheStep) {
    Harness h;
    Feet feet(*h.engine);
    // The animator sits on the same object as the footSteps script, whose stepSound the events
    // call by name.
    Animator* walk = feet.object->addComponent<Animator>();
    walk->controller = controllerFromJson("testWalkWithFootfalls", R"({
        "parameters": [],
        "defaultState": "walk",
        "states": [ {"name": "walk", "length": 0.5, "loop": true,
                     "events": [ {"time": 0.1, "call": "stepSound"}, {"time": 0.35, "call": "stepSound"} ]} ],
        "transitions": [] })");
    AudioSystem::clearPlayed();
    // Footfalls come at 0.1, 0.35, 0.6 and 0.85 s. The run ends before the fifth at 1.1 s, and the
    // extra 0.01 s keeps rounding from mattering at the loop boundary.
    h.run(1.01);
    EXPECT_EQ(AudioSystem::played().size(), 4u);  // two footfalls per half-second loop
    for (const auto& r : AudioSystem::played()) EXPECT_EQ(r.clip, "testDirtStep");
}

// The player walks right along x through zones placed on the ground.
struct Walk {
    // The feet are a child of the player, so they move along with it. They are held by pointer
    // because they can only be built once the engine and the player exist.
    Walk() {
        Engine& e = *h.engine;
        e.beginBatch();
        player = e.create("Player");
        player->tag = "Player";
        player->addComponent<CharacterMover>()->radius = 0.2f;
        feet = std::make_unique<Feet>(e, player);
        e.endBatch();
    }
    // Builds a trigger box spanning fromX to toX: 3 to 8 becomes a centre of 5.5 and a width of 5.
    // Zones may overlap, and they all write to the same footSteps flags.
    changeStepSound* zone(const char* name, float fromX, float toX, bool wood, bool dirt, bool stone) {
        GameObject* z = h.engine->create(name);
        z->localPosition = {(fromX + toX) / 2, 0, 0};
        auto* box = z->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {toX - fromX, 2, 4};
        auto* c = z->addComponent<changeStepSound>();
        c->footSteps = feet->steps;
        c->isWood = wood, c->isCropDirt = dirt, c->isStone = stone;
        return c;
    }
    // Puts the player at x and lets the contacts run.
    void at(float x) {
        // The player jumps straight to x, so zones lying between two stops are not entered on the
        // way. Stops should stay more than the mover's radius of 0.2 from a zone's edge, or the
        // contact would be ambiguous.
        player->setPosition({x, 0, 0});
        h.frames(2);
    }
    // Lists the set flags in a fixed order, each followed by a space, so expected strings need
    // that trailing space. No flag at all reads as grass.
    std::string flags() const {
        std::string s;
        if (feet->steps->onWood) s += "wood ";
        if (feet->steps->onCropDirt) s += "soil ";
        if (feet->steps->onStone) s += "stone ";
        return s.empty() ? "grass" : s;
    }
    Harness h{0.02};
    GameObject* player;
    std::unique_ptr<Feet> feet;
};

TEST(StepZones, EnteringSetsTheZonesSurfaceAndLeavingAnyZoneClearsAll) {
    Walk w;
    w.zone("Porch", 0, 4, true, false, false);
    w.zone("Path", 3, 8, false, false, true);
    w.zone("Field", 10, 14, false, true, false);
    struct Stop {
        float x;
        const char* flags;
    };
    // The stops share one player, so each result depends on those before it. Entering Path at 3.5
    // adds stone without clearing wood. At 5 the player leaves Porch, which clears both flags, and
    // Path doesn't set stone again because the player never left it.
    const Stop route[] = {
        {-2, "grass"}, {1, "wood "},  {3.5f, "wood stone "},  // both zones
        {5, "grass"},  // left the porch: everything cleared, though still on the path
        {9, "grass"},  {12, "soil "}, {16, "grass"},
    };
    for (const Stop& s : route) {
        w.at(s.x);
        EXPECT_EQ(w.flags(), s.flags) << "at x = " << s.x;
    }
}

TEST(StepZones, OnlyThePlayerCounts) {
    Walk w;
    w.player->tag = "Untagged";
    w.zone("Porch", 0, 4, true, false, false);
    w.at(1);
    EXPECT_EQ(w.flags(), "grass");
    w.player->tag = "Player";
    w.at(-2);  // a leave by a non-player is ignored too
    // Set by hand as a marker for the untagged visit that follows: a counted entry would add wood,
    // and a counted leave would clear stone. Only if both are ignored does the result stay at
    // stone alone.
    w.feet->steps->onStone = true;
    w.player->tag = "Untagged";
    w.at(1);
    w.at(-2);
    EXPECT_EQ(w.flags(), "stone ");
}

TEST(StepZones, AZoneOfSeveralKindsSetsEach) {
    Walk w;
    w.zone("Boardwalk", 0, 4, true, false, true);
    w.at(1);
    EXPECT_EQ(w.flags(), "wood stone ");
    AudioSystem::clearPlayed();
    w.feet->steps->stepSound();
    ASSERT_EQ(AudioSystem::played().size(), 2u);
    // Both steps use the same clip, so volume has to tell them apart: 0.24 is stone's maximum, and
    // a wood step is never below 0.34.
    EXPECT_LE(AudioSystem::played().back().volume, 0.24f);  // the stone step is heard
}

}  // namespace
}  // namespace dusk::test

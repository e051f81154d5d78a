// Sprite sorting and facing, moving surfaces, leaves and grass, the HUD
// hider and the hover sound.
#include <gtest/gtest.h>

#include "platform/ui/UI.h"
#include "world/UIhider.h"
#include "world/WorldRig.h"
#include "world/changeLayerOrder.h"
#include "world/flipOnX.h"
#include "world/leafParticles.h"
#include "world/matScroll.h"

namespace dusk::test {
namespace {

// Small scenes in a simulated engine show how the world behaviours change objects as frames pass.
// Each test makes its own Harness, creates objects on its engine, wires the behaviour's public
// fields, then calls frames or run before reading results. A behaviour reacts during those frames,
// so a moved player has no visible effect until the next advance. The two changeLayerOrder tests
// share the Sorting fixture; the others build their objects inline. Tests that count sounds clear
// the static play log after their setup frames, so earlier playback cannot enter the count.
struct Sorting {
    // Everything is created and wired between beginBatch and endBatch, so the sorter already has
    // its player, enemy and delayed values when the batch closes.
    explicit Sorting(Engine& e, bool delayed = false) {
        e.beginBatch();
        player = e.create("Player");
        player->localPosition = {0, 0, -3};
        enemy = e.create("Enemy");
        enemy->localPosition = {0, 0, 0};
        body = enemy->addComponent<SpriteRenderer>();
        body->sortingOrder = 5;
        GameObject* eyes = e.create("Eyes", enemy);
        // The child is inactive on purpose: the sorter must collect renderers from hidden children
        // too, or the eyes would keep their old order when shown later.
        eyes->setActive(false);
        face = eyes->addComponent<SpriteRenderer>();
        face->sortingOrder = 7;
        sorter = e.create("Sorter")->addComponent<changeLayerOrder>();
        sorter->player = player;
        sorter->enemy = enemy;
        sorter->delayed = delayed;
        e.endBatch();
    }
    // These pointers are borrowed from the engine, so the Harness must be declared before the
    // fixture and outlive it.
    GameObject *player, *enemy;
    SpriteRenderer *body, *face;
    changeLayerOrder* sorter;
};

TEST(ChangeLayerOrder, OrdersMoveOnlyWhenThePlayerCrossesTheEnemysDepth) {
    Harness h;
    Sorting s(*h.engine);
    h.frames(1);
    EXPECT_EQ(s.sorter->layerOrderChange, 20);
    EXPECT_EQ(s.sorter->enemyRenderers.size(), 2u);  // its own and the hidden child's
    // The player starts nearer the camera: the enemy goes behind.
    EXPECT_TRUE(s.sorter->playerInFront);
    // The shift is layerOrderChange subtracted from each scene value: 5 - 20 = -15 for the body
    // and 7 - 20 = -13 for the face, so their relative order survives.
    EXPECT_EQ(s.body->sortingOrder, -15);
    EXPECT_EQ(s.face->sortingOrder, -13);
    h.frames(10);  // standing still changes nothing
    EXPECT_EQ(s.body->sortingOrder, -15);
    // The player goes to z 2, -2, 2, -2 around the enemy at 0, ending in front as it began. A
    // shift applied twice or missed on one crossing would leave the order off by a multiple of 20.
    for (int crossing = 0; crossing < 4; ++crossing) {
        s.player->localPosition.z = crossing % 2 == 0 ? 2 : -2;
        h.frames(2);
    }
    EXPECT_EQ(s.body->sortingOrder, -15);  // an even number of crossings: back where it was
    s.player->localPosition.z = 2;
    h.frames(1);
    EXPECT_FALSE(s.sorter->playerInFront);
    EXPECT_EQ(s.body->sortingOrder, 5);  // the scene values again
    EXPECT_EQ(s.face->sortingOrder, 7);
}

TEST(ChangeLayerOrder, DelayedChangesLandAfterAThirdOfASecond) {
    Harness h(0.01);
    Sorting s(*h.engine, true);
    h.frames(1);
    // The flag flips in the frame that detects the side, while the sorting orders wait for the
    // delay.
    EXPECT_TRUE(s.sorter->playerInFront);
    EXPECT_EQ(s.body->sortingOrder, 5);
    // 0.32 s is still short of a third of a second; the further 0.04 s brings the total to 0.36 s,
    // past it. The 0.01 s frames keep the two checks this close to the limit.
    h.run(0.32);
    EXPECT_EQ(s.body->sortingOrder, 5);
    h.run(0.04);
    EXPECT_EQ(s.body->sortingOrder, -15);
    EXPECT_EQ(s.face->sortingOrder, -13);
}

TEST(ChangeOrderInLayer, HighBehindItsDepthPlusOffsetElseLow) {
    Harness h;
    GameObject* player = h.engine->create("Player");
    player->tag = "Player";
    GameObject* prop = h.engine->create("Prop");
    prop->localPosition = {0, 0, 4};
    auto* sprite = prop->addComponent<SpriteRenderer>();
    auto* order = prop->addComponent<ChangeOrderInLayer>();
    order->offset = 0.5f;
    order->lowLayer = 2;
    order->highLayer = 9;
    // The threshold is prop depth plus offset, 4 + 0.5 = 4.5, and the comparison is strict: 4.5
    // itself still gives the low layer. The last row returns from 10 to 3 to show that the high
    // layer is not sticky.
    const std::pair<float, int> table[] = {{0, 2}, {4.4f, 2}, {4.5f, 2}, {4.6f, 9}, {10, 9}, {3, 2}};
    for (auto [z, expected] : table) {
        player->localPosition.z = z;
        h.frames(1);
        EXPECT_EQ(sprite->sortingOrder, expected) << "player z " << z;
    }
    // The test never assigns playerObject, so this confirms that the behaviour found the player by
    // itself.
    EXPECT_EQ(order->playerObject.get(), player);
}

TEST(Facing, KeepXscaleAndFlipOnX) {
    Harness h;
    GameObject* held = h.engine->create("Held");
    held->localScale = {0.4f, 2, 3};
    // The x scale present at the start, 0.4, is the value that gets held; a later change to x is
    // undone, while y and z stay free.
    held->addComponent<keepXscale>();
    GameObject* player = h.engine->create("Player");
    GameObject* crow = h.engine->create("Crow");
    crow->localPosition = {5, 0, 0};
    crow->localScale = {2.5f, 2, 2};
    auto* flip = h.engine->create("Flipper")->addComponent<flipOnX>();
    flip->jugador = player;
    flip->flippedObject = crow;
    h.frames(1);
    EXPECT_EQ(crow->localScale, Vec3(1, 2, 2));  // player to the left: exactly 1, the rest kept
    player->localPosition.x = 7;
    h.frames(1);
    EXPECT_EQ(crow->localScale, Vec3(-1, 2, 2));
    // flipOnX writes 1 or -1, so a leftover 3 proves that it wrote nothing while both x positions
    // are 5.
    crow->localScale.x = 3;
    player->localPosition.x = 5;  // level with it: nothing changes
    h.frames(1);
    EXPECT_EQ(crow->localScale.x, 3);

    held->localScale = {-1, 5, 6};
    h.frames(1);
    EXPECT_EQ(held->localScale, Vec3(0.4f, 5, 6));
}

TEST(Facing, LookAtCamTakesTheCamerasTurn) {
    Harness h;
    GameObject* cam = h.engine->create("Camera");
    cam->localEulerAngles = {45, 10, 0};
    GameObject* sign = h.engine->create("Sign");
    sign->localEulerAngles = {0, 90, 0};
    sign->addComponent<lookAtCam>()->cam = cam;
    h.frames(1);
    // The camera's angles replace the sign's own rotation; adding them would have given a y angle
    // of 100.
    EXPECT_EQ(sign->localEulerAngles, Vec3(45, 10, 0));
}

TEST(Surfaces, ScrollsFollowTheClockAndFrameTime) {
    Harness h(0.02);
    GameObject* water = h.engine->create("Water");
    auto* mesh = water->addComponent<MeshRenderer>();
    auto* scroll = water->addComponent<matScroll>();
    scroll->ScrollX = 0.5f;
    scroll->ScrollY = -0.25f;
    GameObject* panel = h.engine->create("Panel");
    auto* image = panel->addComponent<Image>();
    image->uvRect = {0.1f, 0.2f, 0.5f, 0.6f};
    panel->addComponent<uvRectDisplace>()->speed = 0.3f;
    h.run(2);
    const float t = static_cast<float>(h.engine->time().time());
    // The offset is scroll speed times the engine clock, so at about 2 s it is near 1 in x and
    // -0.5 in y.
    EXPECT_NEAR(mesh->textureOffset.x, 0.5f * t, 1e-4f);
    EXPECT_NEAR(mesh->textureOffset.y, -0.25f * t, 1e-4f);
    // The rect starts from its scene value and gains speed times frame time, 0.2 + 0.3 * 2 = 0.8
    // here. One frame adds 0.006, which the tolerance of 0.01 covers.
    EXPECT_NEAR(image->uvRect.y, 0.2f + 0.3f * t, 0.01f);
    EXPECT_EQ(image->uvRect.x, 0.1f);
    EXPECT_EQ(image->uvRect.width, 0.5f);
    EXPECT_EQ(image->uvRect.height, 0.6f);
}

TEST(Surfaces, MoveBackgroundSlidesLeftAndJumpsBackToItsStart) {
    Harness h(0.02);
    GameObject* clouds = h.engine->create("Clouds");
    clouds->localPosition = {3, 4, 9};
    auto* move = clouds->addComponent<MoveBackground>();
    move->speed = 2;
    move->repeatWidth = 5;
    h.run(1);
    // One frame moves the object 2 * 0.02 = 0.04, so the tolerance of 0.05 allows for one frame
    // more or less.
    EXPECT_NEAR(clouds->position().x, 3 - 2 * 1, 0.05f);
    EXPECT_EQ(move->startPosition, Vec3(3, 4, 9));
    float lowest = 99;
    bool wrapped = false;
    // The jump comes after 5 units at speed 2, which is 2.5 s. One second has passed already and
    // these 200 frames add 4 more, so at least one wrap falls inside the loop.
    for (int i = 0; i < 200; ++i) {
        const float before = clouds->position().x;
        h.frames(1);
        lowest = std::min(lowest, clouds->position().x);
        // Normal motion only lowers x, so a rise from one frame to the next marks the jump back.
        if (clouds->position().x > before) {
            wrapped = true;
            EXPECT_EQ(clouds->position(), Vec3(3, 4, 9));  // to the start, not by repeatWidth
        }
    }
    EXPECT_TRUE(wrapped);
    // The limit is 3 - 5 = -2, and a single frame may overshoot it by 0.04 before the jump.
    EXPECT_GE(lowest, 3 - 5 - 0.05f);
}

TEST(Surfaces, LineRendererDrawsThroughItsEightPoints) {
    Harness h;
    auto* line = h.engine->create("Rope")->addComponent<LineDrawer>();
    auto* rope = line->gameObject()->addComponent<lineRenderer>();
    rope->line = line;
    // The eight points are separate fields, so an array of their addresses lets the loop fill them
    // in order.
    Ref<GameObject>* slots[8] = {&rope->pos1, &rope->pos2, &rope->pos3, &rope->pos4,
                                 &rope->pos5, &rope->pos6, &rope->pos7, &rope->pos8};
    std::vector<GameObject*> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(h.engine->create("P" + std::to_string(i)));
        // The squared y gives every point a distinct position off a straight line, so two swapped
        // slots would show up.
        points.back()->localPosition = {float(i), float(i * i), 1};
        *slots[i] = points.back();
    }
    h.frames(1);
    ASSERT_EQ(line->positionCount, 8);
    // Moving a point after the first frame checks that the line reads positions again rather than
    // keeping the first set.
    points[3]->localPosition = {-2, 0, 0};
    h.frames(1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(line->getPosition(i), points[i]->position()) << i;
}

TEST(Surfaces, VibrateJittersInYAndZWithinItsMagnitude) {
    // The samples run over many noise cells and include negative y, since it starts at -7. A step
    // of 0.001 must change the result by less than 0.01, which rules out jumps at cell borders.
    for (int i = 0; i < 2000; ++i) {
        const float x = i * 0.0137f, y = i * 0.0291f - 7;
        const float n = vibrate::smoothNoise(x, y);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 1);
        EXPECT_LT(std::abs(vibrate::smoothNoise(x + 0.001f, y) - n), 0.01f) << "smooth";
    }
    Harness h(0.02);
    GameObject* sign = h.engine->create("Sign");
    sign->localPosition = {1, 2, 3};
    auto* shake = sign->addComponent<vibrate>();
    // The defaults are checked before any frame because the bounds below depend on magnitude and
    // yMultiplier keeping them.
    EXPECT_EQ(shake->speed, 1);
    EXPECT_EQ(shake->magnitude, 0.1f);
    EXPECT_EQ(shake->yMultiplier, 0.5f);
    // Speed changes how fast the noise is traversed, not how far the object strays, so the bounds
    // stay the same.
    shake->speed = 3;
    float minY = 9, maxY = -9, minZ = 9, maxZ = -9;
    for (int i = 0; i < 300; ++i) {
        h.frames(1);
        const Vec3 p = sign->position();
        EXPECT_EQ(p.x, 1);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The y swing is magnitude times yMultiplier, 0.1 * 0.5 = 0.05 either side of 2, while z uses
    // the full 0.1 around 3.
    EXPECT_GE(minY, 2 - 0.05f - 1e-5f);
    EXPECT_LE(maxY, 2 + 0.05f + 1e-5f);
    EXPECT_GE(minZ, 3 - 0.1f - 1e-5f);
    EXPECT_LE(maxZ, 3 + 0.1f + 1e-5f);
    // An object that never moved would pass all the bounds above, so a minimum spread is required
    // as well.
    EXPECT_GT(maxZ - minZ, 0.02f) << "it moves";
}

TEST(Leaves, BurstsNeverOverlapAndPauseBetween) {
    Harness h(0.02);
    GameObject* tree = h.engine->create("Tree");
    auto* fx = tree->addComponent<ParticleEffect>();
    // With automatic play off, a burst can start only when leafParticles asks for it.
    fx->playOnAwake = false;
    auto* leaves = tree->addComponent<leafParticles>();
    leaves->particles = fx;
    leaves->leafCD = 1;
    leaves->minCD = 2, leaves->maxCD = 3;
    leaves->partsDurationMin = 0.5f, leaves->partsDurationMax = 1;
    std::vector<double> starts, stops;
    bool was = false;
    // 3000 frames of 0.02 s make 60 s. The longest cycle is a 1 s burst plus a 3 s pause, so even
    // the slowest draw gives more than the ten starts required below.
    for (int i = 0; i < 3000; ++i) {
        h.frames(1);
        const bool now = fx->isPlaying();
        if (now && !was) starts.push_back(h.engine->time().time());
        if (!now && was) stops.push_back(h.engine->time().time());
        EXPECT_EQ(now, leaves->playing);
        was = now;
    }
    ASSERT_GE(starts.size(), 10u);
    // The first burst waits for leafCD, 1 s here; the later pauses come from minCD and maxCD.
    EXPECT_NEAR(starts[0], 1, 0.03);
    // The run may end during a burst, leaving one stop fewer than starts, so both lengths limit
    // the loop. The slack of 0.03 s is one and a half frames.
    for (size_t i = 0; i + 1 < starts.size() && i < stops.size(); ++i) {
        EXPECT_GE(stops[i] - starts[i], 0.5 - 0.03);
        EXPECT_LE(stops[i] - starts[i], 1 + 0.03);
        EXPECT_GE(starts[i + 1] - stops[i], 2 - 0.03);
        EXPECT_LE(starts[i + 1] - stops[i], 3 + 0.03);
    }
}

TEST(Grass, TheTuftBendsAwayFromThePlayerAndRustles) {
    Harness h;
    GameObject* tuft = h.engine->create("Tuft");
    tuft->localPosition = {0, 0, 0};
    auto* box = makeTrigger(tuft, {0.5f, 1, 0.5f});
    auto* anim = tuft->addComponent<Animator>();
    anim->controller = statesController(
        "testTuft", "", R"({"name": "pushRight", "type": "trigger"}, {"name": "pushLeft", "type": "trigger"})");
    tuft->addComponent<AudioSource>();
    auto* push = tuft->addComponent<grassPush>();
    push->tuftAnimation = anim;
    push->newSize = {0.2f, 1, 0.2f};
    push->originalSize = {0.5f, 1, 0.5f};
    push->sounds = {testClip("testRustle1", 0.3f), testClip("testRustle2", 0.3f)};
    GameObject* player = makePlayerBody(*h.engine, {-5, 0, 0});
    h.frames(2);
    // Clearing after the settling frames makes the later count cover the forty entries alone.
    AudioSystem::clearPlayed();
    float minPitch = 9, maxPitch = 0;
    for (int i = 0; i < 40; ++i) {
        // Even rounds enter at x -0.3 and must push the tuft right; odd rounds enter at 0.3 and
        // must push it left.
        const bool fromLeft = i % 2 == 0;
        player->setPosition({fromLeft ? -0.3f : 0.3f, 0, 0});
        h.frames(2);
        EXPECT_TRUE(anim->getTrigger(fromLeft ? "pushRight" : "pushLeft")) << i;
        // Both triggers are reset by hand, because one left set would satisfy a later round
        // without a new push.
        anim->resetTrigger("pushRight");
        anim->resetTrigger("pushLeft");
        // The trigger box shrinks to newSize while the player is inside and returns to
        // originalSize once the player has left.
        EXPECT_EQ(box->size, Vec3(0.2f, 1, 0.2f));
        player->setPosition({-5, 0, 0});
        h.frames(2);
        EXPECT_EQ(box->size, Vec3(0.5f, 1, 0.5f));
    }
    ASSERT_EQ(AudioSystem::played().size(), 40u);
    int first = 0;
    for (const auto& r : AudioSystem::played()) {
        first += r.clip == "testRustle1";
        minPitch = std::min(minPitch, r.pitch), maxPitch = std::max(maxPitch, r.pitch);
    }
    // An even pick between two clips gives about 20 of 40. The wide limits tolerate chance but
    // reject a choice that sticks to one clip.
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 35);
    EXPECT_GE(minPitch, 0.7f);
    EXPECT_LE(maxPitch, 1.3f);
}

TEST(Hud, UIhiderStartsWithShowThenAlternates) {
    Harness h;
    GameObject* hud = h.engine->create("Hud");
    auto* hider = h.engine->create("Hider")->addComponent<UIhider>();
    hider->canvas = hud;
    // Although the hud is already active, the first press shows it again, so hiding takes a second
    // press.
    EXPECT_TRUE(hider->showNext);
    const bool expected[] = {true, false, true, false};
    for (bool shown : expected) {
        // The press is stamped just after the current time so that it falls within the frames run
        // next.
        h.input.press(h.now() + 0.001, Key::P);
        h.frames(2);
        EXPECT_EQ(hud->activeSelf(), shown);
    }
}

TEST(Hud, HoverPlaysTheSoundOnceAtSevenTenths) {
    Harness h;
    GameObject* button = h.engine->create("Button");
    auto* source = button->addComponent<AudioSource>();
    // With the source at full volume, the recorded 0.7 is the scale applied by the hover sound
    // itself.
    source->volume = 1;
    auto* over = button->addComponent<buttonsOver>();
    over->mouseOverSFX = testClip("testHover", 0.3f);
    h.frames(1);
    AudioSystem::clearPlayed();
    findOperation(*over, "SoundHover")();
    ASSERT_EQ(AudioSystem::played().size(), 1u);
    EXPECT_EQ(AudioSystem::played()[0].clip, "testHover");
    EXPECT_FLOAT_EQ(AudioSystem::played()[0].volume, 0.7f);
    EXPECT_EQ(over->ownSound.get(), source);
}

}  // namespace
}  // namespace dusk::test

// The demo scene: a night on the farm for looking at the renderer and timing
// it. A few hundred sprites at many depths, ground tiles of every kind, ten
// lights, particles, an outline, a fishing line, UI text with glyphs and sound.
#include <cmath>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/Render.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#ifdef DUSK_HAS_DESKTOP
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#endif

namespace dusk {
namespace {

// A name that isn't loaded gives the placeholder sprite instead of null, so the builders below
// assign the result without checking it.
const Sprite* art(const char* name) {
    const Sprite* s = Assets::find<Sprite>(name);
    return s ? s : Sprite::placeholder();
}

// Materials are shared: the first request for a name creates one, and later requests get the same
// object. The name is built from the sprite and the transparency flag, not the colour, so the
// colour of the first request stays for that name. The cabin's solid and see-through walls get
// separate materials through the "_seethrough" suffix.
const Material* material(const std::string& sprite, Color c = Color::white(), bool transparent = false) {
    const std::string name = "demo_" + sprite + (transparent ? "_seethrough" : "");
    if (const Material* m = Assets::find<Material>(name)) return m;
    // Ownership passes to Assets and callers keep a plain pointer. The downcast is valid because
    // the object just added is a Material.
    return static_cast<const Material*>(
        Assets::add(std::make_unique<Material>(name, c, art(sprite.c_str()), transparent)));
}

// Walks the farmer round the yard; a negative x scale turns him to face left.
class DemoWalker : public Behaviour {
public:
    // A closed loop of ground points in world space. The first one equals the farmer's starting
    // position in buildDemo, so the first update arrives at once and aims him at the second.
    std::vector<Vec3> points{{-1, 0, 1.5f}, {3, 0, 1}, {5, 0, 4}, {2, 0, 6.5f}, {-3, 0, 5}, {-4, 0, 2}};
    float speed = 1.4f;
    void update() override {
        GameObject* o = gameObject();
        // The list must hold at least one point: both this index and the modulo below depend on
        // it.
        const Vec3 target = points[next_];
        Vec3 d = target - o->position();
        const float step = speed * engine().time().deltaTime();
        // Landing exactly on the point when it is within this frame's reach prevents overshooting
        // and jittering around it. It also keeps a zero vector away from normalized() below. At
        // 1.4 units a second and a 0.02 s frame, the reach is 0.028 units; what is left of the
        // step is dropped.
        if (d.length() <= step) {
            o->setPosition(target);
            next_ = (next_ + 1) % points.size();
            return;
        }
        d = d.normalized();
        o->setPosition(o->position() + d * step);
        // d is a unit vector here, so a leg running almost straight along z keeps the last facing
        // instead of flickering between sides. The x scale is overwritten with 1 or -1, so any
        // other width set on this object would be lost.
        if (std::fabs(d.x) > 0.1f) o->localScale.x = d.x < 0 ? -1.0f : 1.0f;
        // A small bob with each step.
        bob_ += engine().time().deltaTime() * 9;
        // Taking the absolute value turns the sine into hops that never dip below the ground, at
        // most 0.05 high and nearly three a second. Moving just the child named "Body" leaves the
        // walker's own position flat, which the distance test above relies on.
        if (auto* sr = o->findChild("Body")) sr->localPosition.y = std::fabs(std::sin(bob_)) * 0.05f;
    }

private:
    size_t next_ = 0;
    float bob_ = 0;
};

// Flames and lanterns never burn quite steady.
class DemoFlicker : public Behaviour {
public:
    // base is a fallback that start() replaces with the light's own intensity. amount is the
    // largest swing as a fraction of base, and rate is how many radians the phase gains per
    // second.
    float base = 1, amount = 0.15f, rate = 7;
    void start() override {
        // The intensity is read once and update() then writes it every frame, so changing the
        // light's intensity later has no lasting effect; change base instead.
        if (auto* l = getComponent<Light>()) base = l->intensity;
        // Seeding the phase from the position keeps lights from pulsing together. The two posts at
        // x -8 stand 4.2 apart in z, so they start 4.2 radians apart.
        phase_ = gameObject()->position().x * 1.7f + gameObject()->position().z;
    }
    void update() override {
        phase_ += engine().time().deltaTime() * rate;
        // The weights 0.6 and 0.4 add up to 1, so the result stays within base * (1 ± amount): the
        // campfire, at 1.5 with amount 0.3, moves between 1.05 and 1.95. The second wave's 2.3
        // ratio hides the regular beat of the first.
        if (auto* l = getComponent<Light>())
            l->intensity = base * (1 + amount * (std::sin(phase_) * 0.6f + std::sin(phase_ * 2.3f + 1) * 0.4f));
    }

private:
    float phase_ = 0;
};

// The pond drifts.
class DemoWater : public Behaviour {
public:
    void update() override {
        if (auto* m = getComponent<MeshRenderer>()) {
            // The offset belongs to this renderer, not to the material that the water tiles share.
            // Each tile adds the same amount per frame, so neighbouring tiles drift in step and
            // the pond shows no seams.
            m->textureOffset.x += engine().time().deltaTime() * 0.06f;
            m->textureOffset.y += engine().time().deltaTime() * 0.02f;
        }
    }
};

// A crow that now and then flaps.
class DemoCrow : public Behaviour {
public:
    void update() override {
        clock_ += engine().time().deltaTime();
        auto* sr = getComponent<SpriteRenderer>();
        if (!sr) return;
        // A three second cycle, shifted by the crow's x so that the birds on the fence don't flap
        // together.
        const float cycle = std::fmod(clock_ + gameObject()->position().x, 3.0f);
        // Flapping fills the last 0.4 s of the cycle and swaps sprites every 0.1 s: 2.6 to 2.7
        // flaps, 2.7 to 2.8 rests, 2.8 to 2.9 flaps, then rest again, which makes two beats.
        sr->sprite = cycle > 2.6f && std::fmod(cycle * 10, 2.0f) < 1 ? art("crow_flap") : art("crow");
    }

private:
    float clock_ = 0;
};

// The position is relative to the parent, or to the world without one. The object takes the
// sprite's name, so code that later searches by name has to rename it, as is done for the farmer's
// "Body".
GameObject* spriteAt(Engine& e, const char* sprite, Vec3 pos, GameObject* parent = nullptr, int order = 0) {
    GameObject* o = e.create(sprite, parent);
    o->localPosition = pos;
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->sprite = art(sprite);
    sr->sortingOrder = order;
    return o;
}

// One unit square of ground with no height. Tiles of the same kind share one material through
// material().
GameObject* tile(Engine& e, GameObject* parent, const std::string& sprite, float x, float z) {
    GameObject* o = e.create(sprite, parent);
    o->localPosition = {x, 0, z};
    auto* m = o->addComponent<MeshRenderer>();
    m->material = material(sprite);
    m->size = {1, 0, 1};
    return o;
}

// Every light made here flickers. Callers that want a calmer or wilder flame fetch the DemoFlicker
// from the returned object and change its amount.
GameObject* lightAt(Engine& e, const char* name, Vec3 pos, Color c, float intensity, float range,
                    GameObject* parent = nullptr) {
    GameObject* o = e.create(name, parent);
    o->localPosition = pos;
    auto* l = o->addComponent<Light>();
    l->color = c;
    l->intensity = intensity;
    l->range = range;
    o->addComponent<DemoFlicker>();
    return o;
}

// The centre is relative to the parent: elements directly on a canvas use screen-like coordinates
// with y growing downwards, while {0, 0} under a button puts its label in the middle.
GameObject* uiElement(Engine& e, GameObject* parent, const char* name, Vec2 center, Vec2 size) {
    GameObject* o = e.create(name, parent);
    o->localPosition = {center.x, center.y, 0};
    o->addComponent<RectTransform>()->size = size;
    return o;
}

// The text may carry inline tags for colour, size and glyph sprites; fontSize applies where no
// size tag overrides it.
Text* label(Engine& e, GameObject* parent, const char* name, Vec2 center, Vec2 size, const std::string& text,
            float fontSize, TextAlign align = TextAlign::Left) {
    GameObject* o = uiElement(e, parent, name, center, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    return t;
}

Image* panel(Engine& e, GameObject* parent, const char* name, Vec2 center, Vec2 size, Color c) {
    GameObject* o = uiElement(e, parent, name, center, size);
    auto* img = o->addComponent<Image>();
    img->color = c;
    return img;
}

// Builds the whole night in one pass: terrain, cabin, field, woods, lights, pond, farmer, camera
// and then the UI. The scene name is ignored, and the result is true in every case. buildDemoUi
// calls this too and puts its widgets on top.
bool buildDemo(Engine& e, const std::string&) {
#ifdef DUSK_HAS_DESKTOP
    // The grass sprite stands for the whole art set: if it is present, the art counts as loaded
    // and building the scene again doesn't load it a second time.
    if (!Assets::find<Sprite>("grass")) loadArtAssets(assetsDir());
#endif
    // Must be matched by endBatch() near the end, so a return added in between would have to close
    // the batch first.
    e.beginBatch();
    // This is the engine's shared generator, and the layout depends on the order of the draws.
    // Adding or removing one shifts everything placed at random after it.
    Random& rnd = e.random();
    RenderSettings::setAmbientLight({0.075f, 0.085f, 0.17f, 1});

    // --- Ground: a yard of grass with a path, a field, stone by the cabin, a pond with a dock.
    GameObject* ground = e.create("Ground");
    // Names the ground at a tile, with an empty string meaning plain grass. The first match wins,
    // so the order matters: the dock comes before the water it juts into, and the soil before the
    // larger dirt rectangle, which leaves a one-tile dirt border around the field. The scattering
    // loops further down ask it again to keep plants and rocks off certain ground.
    auto terrainAt = [](int x, int z) -> std::string {
        const bool cabin = x >= -9 && x <= -4 && z >= 9 && z <= 12;
        if (cabin) return "wood_floor";
        const bool dock = x >= 9 && x <= 11 && z >= 3 && z <= 4;
        if (dock) return "wood_floor";
        // The pond is an ellipse centred on (13.5, 4), 5.5 wide and 6.5 deep from the centre. Tile
        // (10, 0) gives about 0.41 + 0.38 = 0.79 and is water; tile (9, 0) gives about 1.05 and
        // falls through to the path.
        const float pdx = (x - 13.5f) / 5.5f, pdz = (z - 4.0f) / 6.5f;
        if (pdx * pdx + pdz * pdz < 1) return "water";
        if (x >= -10 && x <= -3 && z >= 7 && z <= 8) return "stone";
        if (x >= 1 && x <= 6 && z >= 8 && z <= 13) return "tilled_soil";
        if (x >= 0 && x <= 7 && z >= 7 && z <= 14) return "dirt";
        // The path: from the cabin door south, then east to the dock.
        if ((x >= -7 && x <= -6 && z >= -1 && z <= 6) || (z >= -1 && z <= 0 && x >= -7 && x <= 9)) return "path";
        return "";
    };
    std::vector<GameObject*> waterTiles;
    for (int z = -8; z <= 24; ++z)
        for (int x = -20; x <= 20; ++x) {
            std::string t = terrainAt(x, z);
            if (t.empty()) {
                // Drawn just for tiles that terrainAt leaves empty, so reshaping the terrain also
                // changes the random placement of everything that follows.
                const int r = rnd.range(0, 10);
                t = r < 6 ? "grass" : r < 9 ? "grass2" : "grass3";
            }
            GameObject* g = tile(e, ground, t, static_cast<float>(x), static_cast<float>(z));
            if (t == "water") g->addComponent<DemoWater>();
        }

    // --- The cabin: log walls, the front one see-through so the floor shows, a lit window.
    GameObject* cabin = e.create("Cabin");
    // Positions are centres: a wall 2.5 high sits at y 1.25 so that its foot touches the ground.
    auto wall = [&](const char* name, Vec3 pos, Vec3 size, bool seeThrough) {
        GameObject* w = e.create(name, cabin);
        w->localPosition = pos;
        auto* m = w->addComponent<MeshRenderer>();
        m->material = seeThrough ? material("cabin_wall", {1, 1, 1, 0.45f}, true) : material("cabin_wall");
        m->size = size;
        return w;
    };
    wall("BackWall", {-6.5f, 1.25f, 12.6f}, {6.2f, 2.5f, 0.3f}, false);
    wall("LeftWall", {-9.6f, 1.25f, 10.5f}, {0.3f, 2.5f, 4.5f}, false);
    wall("RightWall", {-3.4f, 1.25f, 10.5f}, {0.3f, 2.5f, 4.5f}, false);
    // Spans x from -9.6 to -5.6, which leaves the front open from there to the right wall.
    wall("FrontWall", {-7.6f, 1.25f, 8.4f}, {4.0f, 2.5f, 0.3f}, true);
    // Placed slightly nearer the camera than the front wall's outer face at z 8.25, so the wall
    // doesn't cover it.
    spriteAt(e, "cabin_window", {-8.2f, 1.1f, 8.2f}, cabin, 1);
    // The cabin's inside: the bed's lantern.

    // --- Field: rows of corn, pumpkins and sprouts.
    GameObject* field = e.create("Field");
    for (int z = 8; z <= 13; ++z)
        for (int x = 1; x <= 6; ++x) {
            // Whole rows share a crop, repeating every three: z 8 is sprouts, 9 corn, 10 pumpkins,
            // 11 sprouts again.
            const char* crop = z % 3 == 0 ? "corn" : z % 3 == 1 ? "pumpkin" : "sprout";
            spriteAt(e, crop, {x + rnd.range(-0.1f, 0.1f), 0, z + 0.1f}, field);
            if (rnd.range(0, 3) == 0) spriteAt(e, "sprout", {x + 0.45f, 0, z - 0.35f}, field);
        }
    // A fence round the field, with crows on it.
    GameObject* fence = e.create("Fence");
    for (int x = 0; x <= 7; ++x) spriteAt(e, "fence", {x + 0.0f, 0, 6.6f}, fence);
    for (int z = 7; z <= 14; ++z) {
        GameObject* f = spriteAt(e, "fence", {7.5f, 0, z + 0.0f}, fence);
        f->localScale = {0.6f, 1, 1};
    }
    GameObject* crows = e.create("Crows");
    for (int i = 0; i < 5; ++i) {
        // The height puts the crows on top of the front fence, and z 6.55 sets them just in front
        // of its 6.6. They run from x 0.6 to 6.4, within the fence's length.
        GameObject* c = spriteAt(e, "crow", {0.6f + i * 1.45f, 0.62f, 6.55f}, crows, 1);
        if (i % 2) c->localScale.x = -1;  // some look the other way
        c->addComponent<DemoCrow>();
        // Just the middle crow is outlined, which is enough to show the effect.
        if (i == 2) {
            auto* ol = c->addComponent<Outline>();
            ol->width = 1;
            ol->color = {1.0f, 0.92f, 0.6f, 1};
        }
    }

    // --- Trees and bushes at every depth, tufts scattered on the grass.
    GameObject* woods = e.create("Woods");
    const char* trees[] = {"tree", "tree2", "tree3"};
    for (int i = 0; i < 64; ++i) {
        float x, z;
        if (i < 30) {  // the tree line behind the farm
            // Even spacing plus a little jitter covers the full width without gaps: the last of
            // the 30 trees stands near x 19. The other two groups are placed purely at random
            // within their bands.
            x = -20 + i * 1.35f + rnd.range(-0.4f, 0.4f);
            z = 13.5f + rnd.range(0.0f, 6.0f);
        } else if (i < 48) {  // the west woods, right up to the yard
            x = rnd.range(-19.0f, -10.5f);
            z = rnd.range(-7.0f, 14.0f);
        } else {  // the south edge, in front of everything
            x = rnd.range(-10.0f, 20.0f);
            z = rnd.range(-8.0f, -5.0f);
        }
        GameObject* t = spriteAt(e, trees[i % 3], {x, 0, z}, woods);
        const float s = rnd.range(0.85f, 1.2f);
        // Mirroring about half the trees hides the fact that there are just three drawings. The
        // height keeps the positive scale, so none is upside down.
        t->localScale = {rnd.value() < 0.5f ? -s : s, s, 1};
    }
    for (int i = 0; i < 26; ++i) {
        GameObject* b =
            spriteAt(e, i % 2 ? "bush" : "bush2", {rnd.range(-18.0f, 19.0f), 0, rnd.range(-7.0f, 16.0f)}, woods);
        // Tiles lie on whole coordinates, so rounding finds the tile under the bush. One on
        // special ground moves to z -6, where terrainAt is empty for every x, so all 26 bushes are
        // kept.
        const std::string t = terrainAt(static_cast<int>(std::round(b->localPosition.x)),
                                        static_cast<int>(std::round(b->localPosition.z)));
        if (!t.empty()) b->localPosition.z = -6;  // never on the path, the field or in the pond
    }
    for (int i = 0; i < 130; ++i) {
        const float x = rnd.range(-19.0f, 19.0f), z = rnd.range(-7.5f, 15.0f);
        // Unlike the bushes, a tuft that lands on special ground is skipped, so 130 is an upper
        // limit.
        if (!terrainAt(static_cast<int>(std::round(x)), static_cast<int>(std::round(z))).empty()) continue;
        spriteAt(e, i % 5 == 0 ? "tuft_flower" : "tuft", {x, 0, z}, woods);
    }
    for (int i = 0; i < 16; ++i) {
        const float x = rnd.range(-12.0f, 19.0f), z = rnd.range(-7.0f, 15.0f);
        // Water alone is excluded here; rocks may lie on the path, the stone or the field.
        if (terrainAt(static_cast<int>(std::round(x)), static_cast<int>(std::round(z))) == "water") continue;
        GameObject* r = spriteAt(e, "rock", {x, 0, z}, woods);
        r->localScale = {rnd.range(0.8f, 1.4f), rnd.range(0.8f, 1.2f), 1};
    }

    // --- Lights: lanterns along the path, the campfire, the window, a candle, the farmer's lantern.
    GameObject* lights = e.create("Lights");
    const Color warm{1.0f, 0.72f, 0.38f, 1};
    const Vec3 posts[] = {{-8, 0, 5}, {-8, 0, 0.8f}, {-2, 0, 1.3f}, {3.5f, 0, -1.6f}, {8.5f, 0, 1.4f}, {8.2f, 0, 5.4f}};
    for (const Vec3& p : posts) {
        // The light is a child of its post, so its position is an offset: 1.2 up and a touch
        // towards the camera.
        GameObject* post = spriteAt(e, "lantern", p, lights);
        lightAt(e, "Light", {0, 1.2f, -0.1f}, warm, 1.0f, 3.6f, post);
    }
    GameObject* fire = spriteAt(e, "campfire", {-2.5f, 0, 4}, lights);
    lightAt(e, "FireLight", {0, 0.5f, -0.2f}, {1.0f, 0.55f, 0.25f, 1}, 1.5f, 5.5f, fire)
        ->getComponent<DemoFlicker>()
        ->amount = 0.3f;
    auto* embers = fire->addComponent<ParticleEffect>();
    embers->emissionRate = 14;
    embers->startColor = {1.0f, 0.55f, 0.15f, 1};
    embers->lifetime = 1.6f;
    embers->speed = 1.3f;
    embers->gravity = 0.25f;
    embers->startSize = 0.09f;
    auto* fireSound = fire->addComponent<AudioSource>();
    fireSound->clip = Assets::find<AudioClip>("campfire");
    fireSound->loop = true;
    fireSound->spatial = true;
    fireSound->volume = 0.8f;
    fireSound->playOnAwake = true;
    lightAt(e, "WindowLight", {-8.2f, 1.2f, 7.6f}, {1.0f, 0.78f, 0.45f, 1}, 0.9f, 3.5f, lights);
    // A candle on the field's gate post keeps the crows in sight.
    GameObject* gate = spriteAt(e, "lantern", {-0.4f, 0, 6.5f}, lights);
    gate->localScale = {0.6f, 0.55f, 1};
    lightAt(e, "Candle", {0, 0.9f, -0.2f}, {1.0f, 0.7f, 0.4f, 1}, 0.9f, 4.2f, gate);

    // --- Fireflies over the pond, and a fishing line off the dock.
    GameObject* pond = e.create("Pond");
    for (int i = 0; i < 3; ++i) {
        GameObject* ff = e.create("Fireflies", pond);
        // The three swarms run diagonally across the pond, from (11.5, 1.5) through (13.7, 4) to
        // (15.9, 6.5).
        ff->localPosition = {11.5f + i * 2.2f, 0.3f, 1.5f + i * 2.5f};
        auto* p = ff->addComponent<ParticleEffect>();
        p->emissionRate = 3;
        p->startColor = {0.75f, 1.0f, 0.45f, 1};
        p->lifetime = 4;
        p->speed = 0.25f;
        p->gravity = -0.02f;
        p->startSize = 0.07f;
    }
    GameObject* rod = e.create("FishingLine", pond);
    auto* line = rod->addComponent<LineDrawer>();
    // The count is set before the points are filled in and has to match the loop below, whose
    // division by 4 makes the last point land exactly on the float.
    line->setPositionCount(5);
    const Vec3 tip{10.4f, 1.2f, 4.1f}, bob{12.2f, 0.02f, 5.6f};
    for (int i = 0; i < 5; ++i) {
        const float t = i / 4.0f;
        Vec3 p = Vec3::lerp(tip, bob, t);
        // The sine is zero at both ends, so the line stays attached to rod and float. Its middle
        // drops by 0.35, from 0.61 to 0.26.
        p.y -= std::sin(t * 3.14159f) * 0.35f;  // the line sags
        line->setPosition(i, p);
    }
    line->width = 0.03f;
    line->color = {0.95f, 0.95f, 0.9f, 1};

    // --- The farmer, with the lantern light that follows him.
    GameObject* farmer = e.create("Player");
    farmer->tag = "Player";
    farmer->localPosition = {-1, 0, 1.5f};
    GameObject* body = spriteAt(e, "farmer", {0, 0, 0}, farmer);
    // DemoWalker looks up this name to bob the sprite. The lantern and its light hang from the
    // farmer instead, so they follow him without bobbing.
    body->name = "Body";
    body->getComponent<SpriteRenderer>()->castShadow = true;
    GameObject* handLantern = spriteAt(e, "lantern", {0.42f, 0.25f, -0.05f}, farmer, 1);
    handLantern->localScale = {0.5f, 0.4f, 1};
    lightAt(e, "PlayerLight", {0.4f, 1.0f, -0.3f}, {1.0f, 0.8f, 0.5f, 1}, 1.35f, 6.0f, farmer)
        ->getComponent<DemoFlicker>()
        ->amount = 0.06f;
    farmer->addComponent<DemoWalker>();

    GameObject* cam = e.create("Main Camera");
    auto* follow = cam->addComponent<FollowCamera>();
    follow->follow = farmer;
    follow->offset = {0, 7.6f, -8.6f};
    follow->rotation = {40, 0, 0};
    follow->fieldOfView = 50;
    follow->damping = 0.4f;
    // Comes after the target, offset and angles are set, so the camera starts from its final
    // settings rather than easing in.
    follow->snap();
    cam->addComponent<ImpulseSource>();

    GameObject* ambience = e.create("Ambience");
    auto* amb = ambience->addComponent<AudioSource>();
    amb->clip = Assets::find<AudioClip>("night_ambience");
    amb->loop = true;
    amb->volume = 0.7f;
    amb->playOnAwake = true;

    // --- UI: money and time, stamina, the lantern's oil, prompts with glyphs, a focused button.
    GameObject* canvasObj = e.create("Canvas");
    canvasObj->addComponent<Canvas>();
    panel(e, canvasObj, "TopPanel", {175, 62}, {310, 96}, {0.04f, 0.035f, 0.05f, 0.72f});
    label(e, canvasObj, "Money", {185, 40}, {290, 40},
          "<color=#f2d16b>$ 245</color>   <size=20><color=#9fb0d0>Night 1</color></size>", 30);
    label(e, canvasObj, "Time", {185, 80}, {290, 30}, "<size=18>Survived</size> 04:12", 22);
    panel(e, canvasObj, "StaminaBack", {175, 128}, {250, 16}, {0.05f, 0.05f, 0.06f, 0.8f});
    // Three units smaller than its backing on each side, which leaves a dark border around the
    // bar.
    Image* stamina = panel(e, canvasObj, "Stamina", {175, 128}, {244, 10}, {0.45f, 0.8f, 0.4f, 1});
    stamina->fillAmount = 0.68f;
    Image* oilBack = panel(e, canvasObj, "OilBack", {1210, 120}, {60, 60}, {0.04f, 0.035f, 0.05f, 0.8f});
    oilBack->sprite = art("ui_disc");
    Image* oil = panel(e, canvasObj, "Oil", {1210, 120}, {48, 48}, {0.95f, 0.7f, 0.25f, 0.95f});
    oil->sprite = art("ui_disc");
    oil->fillMethod = FillMethod::Radial;
    oil->fillAmount = 0.72f;
    label(e, canvasObj, "OilLabel", {1210, 163}, {100, 24}, "<size=16>OIL</size>", 16, TextAlign::Center);
    panel(e, canvasObj, "PromptBack", {640, 676}, {820, 50}, {0.03f, 0.03f, 0.04f, 0.6f});
    label(e, canvasObj, "Prompts", {640, 676}, {800, 44},
          "<sprite=1><sprite=0><sprite=2><sprite=3> Move   <sprite=4> Interact   <sprite=6> Water   "
          "<sprite=5> Lantern   <sprite=7> Run",
          24, TextAlign::Center);
    label(e, canvasObj, "Crow", {640, 600}, {700, 36}, "<color=#e8e0c8>\"Plant before the dark comes back.\"</color>",
          24, TextAlign::Center);
    GameObject* menu = uiElement(e, canvasObj, "Menu", {985, 50}, {110, 44});
    auto* menuImg = menu->addComponent<Image>();
    menuImg->color = {0.25f, 0.2f, 0.16f, 0.9f};
    auto* button = menu->addComponent<Button>();
    button->targetImage = menuImg;
    label(e, menu, "Label", {0, 0}, {110, 44}, "Menu", 22, TextAlign::Center);
    e.endBatch();
    // Focus is set once the batch is closed. buildDemoUi hides this canvas and moves the focus to
    // its own button.
    UISystem::setSelected(menu);
    return true;
}

// The label is a child the size of the button, centred on it. The Button is returned so that
// callers can change its state or give it the focus.
Button* button(Engine& e, GameObject* parent, const char* name, Vec2 center, Vec2 size, const char* text) {
    GameObject* o = uiElement(e, parent, name, center, size);
    auto* img = o->addComponent<Image>();
    img->color = {0.32f, 0.25f, 0.18f, 0.95f};
    auto* b = o->addComponent<Button>();
    b->targetImage = img;
    label(e, o, "Label", {0, 0}, size, text, 24, TextAlign::Center);
    return b;
}

// Every widget and the ad stand-in's placeholders, over the same night: for looking at the UI.
bool buildDemoUi(Engine& e, const std::string& name) {
    buildDemo(e, name);
    e.beginBatch();
    // Hides the night's UI so that it doesn't show through. The new canvas has a different name,
    // so this lookup can't hit it.
    if (GameObject* hud = e.find("Canvas")) hud->setActive(false);
    GameObject* c = e.create("WidgetCanvas");
    c->addComponent<Canvas>()->sortingOrder = 1;
    panel(e, c, "Panel", {250, 395}, {440, 590}, {0.06f, 0.05f, 0.07f, 0.9f});
    label(e, c, "Title", {250, 140}, {400, 50}, "<size=34><color=#f2d16b>Settings</color></size>", 34,
          TextAlign::Center);
    Button* play = button(e, c, "Resume", {150, 205}, {180, 50}, "Resume");
    button(e, c, "Quit", {350, 205}, {180, 50}, "Main Menu");
    Button* off = button(e, c, "Locked", {250, 270}, {380, 44}, "Skip tutorial (locked)");
    // Left disabled to show how a button looks when it can't be used.
    off->interactable = false;
    // A toggle: a box with its check mark.
    GameObject* t = uiElement(e, c, "Fullscreen", {80, 335}, {36, 36});
    auto* box = t->addComponent<Image>();
    box->color = {0.85f, 0.8f, 0.7f, 1};
    auto* toggle = t->addComponent<Toggle>();
    toggle->targetImage = box;
    GameObject* mark = uiElement(e, t, "Check", {0, 0}, {22, 22});
    auto* markImg = mark->addComponent<Image>();
    markImg->color = {0.2f, 0.45f, 0.2f, 1};
    toggle->graphic = markImg;
    // Sets the starting state without reporting a change, after the check mark has been assigned.
    toggle->setIsOnWithoutNotify(true);
    label(e, c, "FullscreenLabel", {210, 335}, {200, 36}, "Full screen", 24);
    // A slider: its track, the fill that follows the value.
    panel(e, c, "VolumeTrack", {305, 395}, {250, 14}, {0.15f, 0.13f, 0.12f, 1});
    // Track, fill and slider are separate elements with the same centre and width, so they have to
    // be moved or resized together. The slider is 30 high against 14 for the track, giving a
    // taller area to grab.
    GameObject* fill = uiElement(e, c, "VolumeFill", {305, 395}, {250, 14});
    auto* fillImg = fill->addComponent<Image>();
    fillImg->color = {0.95f, 0.7f, 0.3f, 1};
    GameObject* sl = uiElement(e, c, "Volume", {305, 395}, {250, 30});
    auto* slider = sl->addComponent<Slider>();
    slider->fillImage = fillImg;
    slider->setValueWithoutNotify(0.6f);
    label(e, c, "VolumeLabel", {115, 395}, {110, 30}, "Volume", 24);
    // A dropdown, opened.
    GameObject* dd = uiElement(e, c, "Resolution", {305, 450}, {250, 40});
    auto* ddImg = dd->addComponent<Image>();
    ddImg->color = {0.25f, 0.2f, 0.16f, 1};
    auto* drop = dd->addComponent<Dropdown>();
    drop->targetImage = ddImg;
    drop->addOptions({"1280 x 720", "1600 x 900", "1920 x 1080"});
    // An index into the options just added, so they must come first: 1 selects "1600 x 900".
    drop->setValueWithoutNotify(1);
    Text* caption = label(e, dd, "Caption", {0, 0}, {230, 40}, "", 22, TextAlign::Left);
    drop->captionText = caption;
    // The caption is created empty and attached after the value was chosen, so it has to be
    // refreshed to show the selection.
    drop->refreshShownValue();
    label(e, c, "ResolutionLabel", {115, 450}, {110, 30}, "Screen", 24);
    label(e, c, "Glyphs", {250, 640}, {420, 40},
          "<sprite=12> <sprite=8> <sprite=9> <sprite=10> <sprite=11>   <sprite=17> <sprite=13> <sprite=14> "
          "<sprite=15> <sprite=16>",
          30, TextAlign::Center);
    e.endBatch();
    drop->show();
    UISystem::setSelected(play->gameObject());
    // The ad stand-in: a banner at the top centre and a medium rectangle at the bottom centre.
    AdConfig ads;
    ads.enabled = true;
    ads.sdkKey = "demo";
    ads.units["banner"] = "0123456789abcdef";
    ads.units["mrec"] = "fedcba9876543210";
    // The ad object is shared by the whole program, not owned by this scene. It is configured and
    // initialised before any ad is created, and each ad is created before it is shown, under the
    // same unit id.
    AdSdk& sdk = AdSdk::get();
    sdk.configure(ads);
    sdk.setKey("demo");
    sdk.initialize();
    sdk.createBanner(ads.units["banner"], AdPosition::TopCenter);
    sdk.showBanner(ads.units["banner"]);
    sdk.createMRec(ads.units["mrec"], AdPosition::BottomCenter);
    sdk.showMRec(ads.units["mrec"]);
    return true;
}

// The lambda runs during static initialisation, so both scenes are registered before main starts;
// the constant exists to trigger it and its value carries no information.
const bool registered = [] {
    SceneList::registerCodeScene("demo", buildDemo);
    SceneList::registerCodeScene("demo-ui", buildDemoUi);
    return true;
}();

}  // namespace
}  // namespace dusk

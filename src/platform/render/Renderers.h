#pragma once
// What the game sets on the things that draw: sprites, meshes with swappable
// materials, lights, the ambient colour, particles, lines and outlines.
// They are plain state; the desktop renderer draws them, headless runs keep
// the state (and simulate particles) so tests can read it back.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace dusk {

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    int sortingOrder = 0;  // higher draws on top
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // A soft blob on the ground under the sprite's pivot (characters standing in the world).
    bool castShadow = false;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

// Ground tiles, walls, the cabin: a quad or box of `size` drawn with a material.
class MeshRenderer : public Component {
public:
    const Material* material = nullptr;
    Vec3 size{1, 1, 1};
    Vec2 textureOffset{};  // scrolls the texture (water, conveyor)
    Vec2 textureScale{1, 1};
    int sortingOrder = 0;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

class Light : public Component {
public:
    float intensity = 1;
    float range = 10;
    Color color = Color::white();

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

// Scene-wide render state, one per engine.
class RenderSettings : public System {
public:
    static Color ambientLight();
    static void setAmbientLight(Color c);

private:
    Color ambient_{0.5f, 0.5f, 0.5f, 1};
    static RenderSettings* get();
    friend class RenderSystem;
};

// A simple emitter: particles leave the object's position upwards at `speed`,
// fall with `gravity` (world units/s^2) and live `lifetime` seconds.
class ParticleEffect : public Component {
public:
    float emissionRate = 10;  // particles per second while playing
    Color startColor = Color::white();
    float lifetime = 1;
    float speed = 1;
    float gravity = 0;
    float startSize = 0.1f;
    int maxParticles = 200;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1;  // emission length of a non-looping effect
    // The particle's picture, tinted by its colour and lit like the world (a soft
    // glowing disc when empty); `glow` adds it to what is behind, unlit (sparks, coins).
    const Sprite* sprite = nullptr;
    bool glow = false;

    void play();
    // Emission stops; live particles fade out by themselves unless `clear`.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Still emitting or with particles left.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void emit(int count);

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    void reflect(FieldVisitor& v) override;
    // "isPlaying", "isAlive", "particleCount".
    void inspect(FieldVisitor& v) override {
        bool playing = isPlaying(), alive = isAlive();
        int count = static_cast<int>(particleCount());
        v("isPlaying", playing);
        v("isAlive", alive);
        v("particleCount", count);
    }
    // Advances emission and particles by dt seconds (the render system calls it).
    void simulate(float dt);

protected:
    void onAttach() override;
    void onDetach() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool awakePending_ = false;  // shown: play-on-awake is decided at the next step
    float emitCarry_ = 0;
    float playTime_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
    float nextRandom();
};

// A polyline through `positionCount` world points.
class LineDrawer : public Component {
public:
    int positionCount = 0;
    std::vector<Vec3> positions;
    float width = 0.05f;
    Color color = Color::white();

    // Logs and ignores an index outside [0, positionCount).
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setPositionCount(int n);
    // The points to draw: exactly positionCount of them.
    std::vector<Vec3> points() const;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

// Highlight around the object's sprite; shown while the component is enabled.
class Outline : public Component {
public:
    float width = 2;  // pixels
    Color color = Color::white();

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

// Late phase: particles advance in scaled time (they freeze while paused).
class RenderSystem : public System {
public:
    void late(Engine& e) override;
};

}  // namespace dusk

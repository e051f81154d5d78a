#pragma once
// Life in the plants: leaves that fall in bursts with pauses between them,
// and grass tufts that bend away from the player with a rustle.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class ParticleEffect;

class leafParticles : public Behaviour {
public:
    Ref<ParticleEffect> particles;
    float leafCD = 0;
    float minCD = 4, maxCD = 8;
    float partsDurationMin = 1, partsDurationMax = 2;
    bool playing = false;

    void reflect(FieldVisitor& v) override;
    void update() override;

private:
    Sequence burst();
};

class grassPush : public Behaviour {
public:
    Ref<Animator> tuftAnimation;
    Ref<GameObject> player;  // the "Player" object unless the scene names one
    Vec3 newSize{1, 1, 1}, originalSize{1, 1, 1};
    std::vector<const AudioClip*> sounds;
    Ref<AudioSource> ownSound;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setTuftSize(Vec3 size);
};

}  // namespace dusk

#pragma once
// The boat's engine: each motor bought at the shop repairs one stage while the
// player holds `Interact` without moving; after the last stage the engine runs
// and the door to the boat opens.
//
// Kept in its own namespace: in `dusk` the name is the engine-runtime accessor.
#include "platform/core/Component.h"

namespace dusk {
class Animator;
class AudioClip;
class AudioSource;
class CharacterMover;
class Outline;
class ParticleEffect;
class Sprite;
class shopManager;
}  // namespace dusk

namespace dusk::story {

class engine : public Behaviour {
public:
    bool canRepair = true;
    Ref<GameObject> progressBar;
    float progreso = 0;
    float speed = 3;  // progress per second while held
    int engineLevel = 0;
    Ref<GameObject> shopManager;  // carries shopManager: its numOfMotor
    bool repairing = false;
    bool playerInside = false;
    Ref<AudioSource> sfx;
    Ref<GameObject> sfxObj;
    Ref<GameObject> expSound;
    Ref<GameObject> gearIcon;
    Ref<AudioSource> myAudioSource;
    Ref<ParticleEffect> smokePart, expPart, expCleanPart;
    const AudioClip* repairedEngine = nullptr;
    const AudioClip* repairSuccess = nullptr;
    Ref<GameObject> engineLoop, cleanSmoke, doorSfx;
    Ref<Animator> door;
    Ref<GameObject> doorCollider;
    Ref<Animator> needs;
    float fadeTime = 0.5f;
    const Sprite* n1 = nullptr;
    const Sprite* n2 = nullptr;
    const Sprite* n3 = nullptr;
    Ref<GameObject> numberCount;
    Ref<GameObject> holdText;
    Ref<CharacterMover> characterController;

    static constexpr float smokeStopsAt = 8.8f;
    static constexpr float stageCompleteAt = 10.1f;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    dusk::shopManager* shop() const;
    void showHint(bool on);    // outline and hold prompt
    void showPrompt(bool on);  // and the bubble
    void consume();
    void cancel();
    Sequence rearm();
    Sequence soundFade();
    Sequence upgradeSounds();
    bool soundsUpgradeStarted_ = false;
};

}  // namespace dusk::story

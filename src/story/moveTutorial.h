#pragma once
// The walk prompt inside the cabin: shown to a player who stands still for a
// while after the wake-up, closed (and gone) once the player moves.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class CharacterMover;

class moveTutorial : public Behaviour {
public:
    Ref<CharacterMover> playerController;  // the player's mover: its velocity says whether they walk
    float timeToActive = 3;
    float stopSpeakingTime = 3;
    Ref<GameObject> textTuto;
    Ref<GameObject> textBox, crowImg;
    Ref<Animator> crowFrameAnim, crowAnim;
    bool shown = false;
    bool crowSpeaking = false;

    void reflect(FieldVisitor& v) override;
    void update() override;

private:
    void setSpeaking(bool on);
    void close();
    Sequence stopSpeaking();
    Sequence closeLater();
    bool closing_ = false;
};

}  // namespace dusk

#pragma once
// Test assets registered once per process by name: an animator controller
// parsed from JSON, a silent clip of a given length, a 1x1 sprite; and the
// shipped game scene built from the source tree's assets.
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"

namespace dusk::test {

const AnimatorController* controllerFromJson(const std::string& name, const std::string& json);
const AudioClip* testClip(const std::string& name, float length = 0.1f);
const Sprite* testSprite(const std::string& name);

// The shipped assets loaded and the game scene built into the engine (DUSK_SOURCE_DIR, else
// the working folder); false with the reason in error.
bool buildGameScene(Engine& engine, std::string& error);

}  // namespace dusk::test

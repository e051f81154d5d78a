/*
 * Gives tests their assets by looking a name up in the shared registry and adding the asset only
 * when it is missing, so repeated calls get the same object. The game scene instead comes from
 * files, with the assets loaded first because the scene is built on them.
 */
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Asset.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"

namespace dusk::test {

const AnimatorController* controllerFromJson(const std::string& name, const std::string& json) {
    if (const auto* found = Assets::find<AnimatorController>(name)) return found;
    std::string error;
    auto c = AnimatorController::fromJson(json, name, name, error);
    EXPECT_TRUE(c) << error;
    // The expectation above records the failure but does not stop, so a null controller must not
    // reach the registry.
    if (!c) return nullptr;
    return static_cast<const AnimatorController*>(Assets::add(std::move(c)));
}

const AudioClip* testClip(const std::string& name, float length) {
    // The name alone decides: asking again with another length returns the first clip, with its
    // old length.
    if (const auto* found = Assets::find<AudioClip>(name)) return found;
    return static_cast<const AudioClip*>(Assets::add(std::make_unique<AudioClip>(name, length)));
}

const Sprite* testSprite(const std::string& name) {
    if (const auto* found = Assets::find<Sprite>(name)) return found;
    return static_cast<const Sprite*>(Assets::add(std::make_unique<Sprite>(name, 1, 1)));
}

bool buildGameScene(Engine& engine, std::string& error) {
    const char* source = std::getenv("DUSK_SOURCE_DIR");
    const std::filesystem::path assets = std::filesystem::path(source ? source : ".") / "assets";
    if (!loadGameAssets(assets, error)) return false;
    PrefabDirectory prefabs(assets / "prefabs");
    return SceneFile::buildFile(engine, assets / "scenes" / "Game.json", prefabs, error);
}

}  // namespace dusk::test

#pragma once
// The shipped menu scenes on a prefs file that outlives one rig, for the
// options pages' tests: a restart is a second rig on the same file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/display/WindowState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/pauseGame.h"
#include "support/Harness.h"

namespace dusk {

// The shipped scenes on a prefs file that outlives one rig (a restart is a second rig on it).
struct SettingsRig {
    SettingsRig(const std::filesystem::path& prefsFile, const char* scene) : h(0.02) {
        FollowCamera::setShakeScale(1);
        WindowState::reset();
        AudioSystem::setMasterVolume(1);
        prefs = std::make_unique<Prefs>(prefsFile);
        prefs->setInt("FirstTime", 0);
        h.engine->prefs = prefs.get();
        std::string error;
        const auto assets = assetsDir();
        EXPECT_TRUE(loadGameAssets(assets, error)) << error;
        EXPECT_TRUE(readSceneList(assets / "scenes" / "list.json", h.engine->scenes(), error)) << error;
        installSceneFileBuilder(h.engine->scenes(), assets, [](const std::string& e) { ADD_FAILURE() << e; });
        EXPECT_TRUE(h.engine->scenes().loadNow(scene));
        h.frames(2);
    }
    ~SettingsRig() {
        FollowCamera::setShakeScale(1);
        WindowState::reset();
    }
    template <class T>
    T* find(const char* path) {
        GameObject* o = h.engine->find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    bool shown(const std::string& path) {
        GameObject* o = h.engine->find(path);
        return o && o->activeInHierarchy();
    }
    std::string focused() {
        GameObject* o = UISystem::selected();
        return o ? o->path() : "none";
    }
    // Presses a key now and lets two frames go by.
    void key(Key k) {
        h.input.press(h.now() + 0.001, k);
        h.frames(2);
    }
    test::Harness h;
    std::unique_ptr<Prefs> prefs;
};

struct MenuCase {
    const char* scene;
    const char* openOptions;  // clicked first (after pausing in the game)
    const char* firstPage;
    const char* page;
};
inline const MenuCase menus[] = {
    {"MainMenu", "Canvas/Menus/Main/Options", "Canvas/Menus/Options", "Canvas/Menus/More"},
    {"Game", "Canvas/PauseMenu/OptionsButton", "Canvas/PauseMenu/Options/Panel", "Canvas/PauseMenu/Options/More"},
};

// Opens the second page through the first page's MORE button.
inline void openMorePage(SettingsRig& rig, const MenuCase& m) {
    if (std::string(m.scene) == "Game") rig.find<pauseGame>("GameManager")->gamePause();
    rig.h.run(0.6);
    ASSERT_TRUE(UISystem::click(m.openOptions));
    rig.h.run(0.6);
    ASSERT_TRUE(UISystem::click(std::string(m.firstPage) + "/MoreButton"));
    rig.h.frames(2);
    ASSERT_TRUE(rig.shown(m.page));
    ASSERT_FALSE(rig.shown(std::string(m.firstPage) + "/MoreButton"))
        << "one page at a time, so navigation stays on the page";
}

}  // namespace dusk

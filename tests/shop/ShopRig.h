#pragma once
// A workbench with its whole panel built in code: the player, the money
// record, the pause handler, the well, gates, lights, oil gauge and lantern,
// and sixteen item buttons bound to the shop's purchases, so tests press them
// by name the way a player does ("Canvas/ShopUI/BuyMotor").
#include <string>

#include "farming/getWater.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/pauseGame.h"
#include "player/playerController.h"
#include "shop/mouseOver.h"
#include "shop/shopManager.h"
#include "support/Harness.h"
#include "world/lantern.h"
#include "world/openDoor.h"

namespace dusk::test {

struct ShopRig {
    ShopRig();

    // Presses an item button by its object name under the panel ("BuyUpgrade1").
    bool press(const std::string& button);
    // Walks the player into / out of the workbench's trigger and lets a step pass.
    void enterWorkbench();
    void leaveWorkbench();
    // Opens the panel with a tap of F and waits out the opening.
    void openPanel();
    mouseOver* card(const std::string& button) const;
    Image* image(const std::string& button) const;
    Text* label(const std::string& path) const;
    GameObject* object(const std::string& path) const;
    // The last sound started, and how many started so far.
    const AudioSystem::PlayRecord* lastSound() const;
    size_t sounds() const { return AudioSystem::played().size(); }
    int earned() const { return money->count + money->totalMoney; }

    Harness h{0.02};
    GameObject* player = nullptr;
    playerController* pc = nullptr;
    GameObject* manager = nullptr;
    moneyCount* money = nullptr;
    pauseGame* pause = nullptr;
    getWater* well = nullptr;
    oilBar* oil = nullptr;
    dusk::lantern* lamp = nullptr;
    GameObject* workbench = nullptr;
    shopManager* shop = nullptr;
    Outline* outline = nullptr;
    AudioSource* source = nullptr;
    Animator* tray = nullptr;
    Animator* panelAnim = nullptr;
    GameObject* panel = nullptr;
    openDoor* gates[8] = {};
    Light* placedLanterns[2] = {};
    Light* playerLight = nullptr;
};

}  // namespace dusk::test

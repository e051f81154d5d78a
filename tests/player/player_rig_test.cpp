// The scene fixture shared by the player tests (no test cases of its own
// besides a check that it builds a working scene).
#include <gtest/gtest.h>

#include "player/PlayerRig.h"
#include "support/TestAssets.h"

namespace dusk::test {

// Builds in code the scene that the player tests share, and parses two small animator controllers
// from JSON for it. The constructor creates the manager, canvas, player, camera and pause handler
// in that order, so that an object exists before another one points to it, and keeps the whole
// wiring inside one engine batch. The rig's members then give a test direct access to those
// objects, while runWatching steps the scene and lets a callback look at it after each frame. The
// one test checks what the player has set up for itself once a frame has run.
const AnimatorController* playerAnimatorController() {
    return controllerFromJson("testPlayerAnimator", R"({
        "parameters": [ {"name": "isRun", "type": "flag", "default": false},
                        {"name": "playerWalk", "type": "number", "default": 1},
                        {"name": "dead", "type": "trigger"} ],
        "defaultState": "idle",
        "states": [ {"name": "idle", "length": 1} ],
        "transitions": [] })");
}

namespace {
// The data lists no transitions and no parameters, so nothing in it leads from OptionsOpen to
// OptionsWaiting.
const AnimatorController* optionsController() {
    return controllerFromJson("testOptionsMenu", R"({
        "parameters": [],
        "defaultState": "OptionsOpen",
        "states": [ {"name": "OptionsOpen", "length": 1}, {"name": "OptionsWaiting", "length": 1} ],
        "transitions": [] })");
}
}  // namespace

PlayerRig::PlayerRig(double frameTime) : h(frameTime) {
    Engine& e = *h.engine;
    // Fields are filled in after addComponent returns, some of them much later, so the batch stays
    // open until the last reference is set.
    e.beginBatch();

    manager = e.create("GameManager");
    money = manager->addComponent<moneyCount>();
    // Only the capacity is set here. The test below finds water at 100 after the first frame, so
    // the fill comes from the component.
    money->maxWater = 100;
    money->count = 0;

    GameObject* canvas = e.create("Canvas");
    GameObject* barObject = e.create("StaminaBar", canvas);
    bar = barObject->addComponent<Image>();
    moneyText = e.create("MoneyEarned", canvas)->addComponent<Text>();
    timeText = e.create("TimeSurvived", canvas)->addComponent<Text>();

    player = e.create("Player");
    player->tag = "Player";
    mover = player->addComponent<CharacterMover>();
    mover->radius = 0.3f;
    sprite = e.create("Sprite", player);
    anim = sprite->addComponent<Animator>();
    anim->controller = playerAnimatorController();
    dust = e.create("Dust", player)->addComponent<ParticleEffect>();
    dust->playOnAwake = false;
    pc = player->addComponent<playerController>();
    pc->playerSprite = sprite;
    pc->animate = anim;
    pc->dashParticles = dust;
    pc->staminaBar = bar;
    pc->stamina = 100;
    pc->maxStamina = 100;
    pc->minStamina = 0;
    pc->cooldownRun = 25;
    pc->regularSpeed = 5;
    // Equal to regularSpeed, so the player begins at walking pace and not in a sprint.
    pc->speed = 5;
    pc->fullColor = Color{0, 1, 0, 1};
    pc->rechargingColor = Color{1, 0, 0, 1};
    pc->moneyCount = manager;
    pc->totalMoneyText = moneyText;
    pc->survivedTimeText = timeText;

    cameraObject = e.create("Camera");
    camera = cameraObject->addComponent<FollowCamera>();
    camera->follow = player;
    impulse = cameraObject->addComponent<ImpulseSource>();
    pc->impulse = impulse;

    GameObject* pauseObject = e.create("PauseHandler");
    pause = pauseObject->addComponent<pauseGame>();
    pauseMenu = e.create("PauseMenu", canvas);
    // Hidden before its children are added, so the Resume button and the options menu are created
    // under an inactive parent.
    pauseMenu->setActive(false);
    menuFirstButton = e.create("Resume", pauseMenu);
    menuFirstButton->addComponent<Button>();
    GameObject* options = e.create("Options", pauseMenu);
    Animator* optionsAnim = options->addComponent<Animator>();
    optionsAnim->controller = optionsController();
    openPause = pauseObject->addComponent<AudioSource>();
    openPause->clip = AudioClip::placeholder();
    // A separate source on a child object, so the opening and closing sounds each keep their own
    // clip.
    closePause = e.create("ClosePause", pauseObject)->addComponent<AudioSource>();
    closePause->clip = AudioClip::placeholder();
    pause->pauseMenu = pauseMenu;
    pause->menuFirstButton = menuFirstButton;
    pause->optionsMenu = optionsAnim;
    pause->openPause = openPause;
    pause->closePause = closePause;
    pause->playerController = pc;
    shop = e.create("Workbench")->addComponent<shopManager>();
    wardrobe = e.create("Wardrobe")->addComponent<closet>();
    recycling = e.create("Recycler")->addComponent<recycler>();
    pause->shopManager = shop;
    pause->closet = wardrobe;
    pause->recycler = recycling;
    // The player and the pause handler refer to each other, so this second half of the link has to
    // wait until both exist.
    pc->pauseGame = pause;

    e.endBatch();
}

void PlayerRig::runWatching(double seconds, const std::function<void()>& each) {
    // The small subtraction absorbs rounding in the summed clock. With 0.02 s frames, 0.1 s should
    // give five callbacks, but a sum just short of 0.1 would give a sixth. A span that is no
    // multiple of the frame rounds up: 0.05 s gives three. Zero or less gives none.
    const double end = h.now() + seconds - 1e-9;
    while (h.now() < end) {
        h.frames(1);
        each();
    }
}

TEST(PlayerRig, BuildsAScenePlayerStartsFromItsValues) {
    PlayerRig rig;
    rig.h.frames(1);
    EXPECT_TRUE(rig.pc->hasStarted());
    EXPECT_EQ(rig.pc->mover, rig.mover);
    EXPECT_FLOAT_EQ(rig.pc->runSpeedMultiplier, 1.64f);
    EXPECT_FLOAT_EQ(rig.pc->minSpeed, 1.5f);
    EXPECT_FLOAT_EQ(rig.pc->maxSpeed, 20);
    // The controller's own default is 1, so 0.9 shows that the started player wrote the parameter.
    EXPECT_FLOAT_EQ(rig.anim->getFloat("playerWalk"), 0.9f);
    EXPECT_FLOAT_EQ(rig.money->water, 100);
}

}  // namespace dusk::test

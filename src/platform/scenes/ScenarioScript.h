#pragma once
// Scenario scripts drive the headless game one timed step per line:
//
//   at 1.5 press F                      at 2 hold Space 1.2
//   at 3 stick left 0.5 0 for 2         at 4 gamepad connect
//   at 4.1 press pad.South              at 4.2 press button.Hotbar
//   at 5 scroll -1                      at 5 set GameManager/moneyCount.count = 500
//   at 6 call Shop/shopManager.buyMotor at 6 click Canvas/ShopPanel/BuyMotor
//   at 7 teleport Player 10 0 -3        at 8 expect shown Cabin/Door/Outline
//   at 10 expect Player/playerController.speed == 5     (== != < <= > >=)
//   at 10 expect Player.position.x ~= 10 0.01           (value, then tolerance)
//   at 10 print GameManager/moneyCount.count
//   at 12 expect log "Monster spawned!"  at 12 expect sound buySeedSound pitch 0.2
//   at 12 expect log "Monster spawn time at * seconds" count == 1 since 10
//   at 3 keep A = GameManager/moneyCount.count     at 9 expect GameManager/moneyCount.count == A + 3
//   prefs set canSkipTutorial1 1  (before the scene)  at 20 expect prefs totalTime == "01:02"
//   at 1 spawn Crow at 3 0 1     at 2 expect scene MainMenu     at 2 expect focus Canvas/PauseMenu/Resume
//   at 2 expect timeScale == 0   at 2 expect exists Crow        at 2 screenshot farm.png
//
// Times are unscaled seconds since the scene started. The full format is in
// assets/README.md.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

class Engine;
class GameObject;

// "Path/componentType.field.x", "Path/componentType.list[2]" or an object's
// own value "Path.position" (name, tag, active, shown, position, localPosition,
// rotation, scale).
struct FieldPath {
    std::string object;
    std::string component;  // empty for the object's own values
    std::string field;
    std::vector<std::string> parts;  // ".x" -> "x", "[2]" -> "2"
    std::string text;
};
// Empty on success, else what is wrong.
std::string parseFieldPath(std::string_view text, FieldPath& out);

struct ScriptStep {
    enum class Kind {
        Press,
        Hold,
        Stick,
        Gamepad,
        Scroll,  // input, fed through ScriptedInput
        Expect,
        ExpectShown,
        ExpectHidden,
        ExpectLog,
        ExpectSound,
        Print,
        Set,
        Call,
        Click,
        Teleport,
        ExpectExists,  // negate: "expect no object PATH"
        ExpectPrefs,   // op empty: the key is there (negate: it is not)
        Keep,
        Prefs,  // set / delete / clear
        Spawn,
        Screenshot
    };
    int line = 0;
    double at = 0;
    Kind kind = Kind::Print;
    std::string text;  // the step as written after its time, for messages
    // Input.
    int target = 0;  // 0 key, 1 pad button, 2 virtual button
    int code = 0;
    double duration = 0;
    int stick = 0;  // 0 left, 1 right, 2 touch
    double x = 0, y = 0, z = 0;
    bool connect = false;
    // State.
    FieldPath path;
    std::string object;  // shown/hidden/teleport/click/call target
    std::string op;      // "==", "~=" ...
    nlohmann::json value;
    std::string valueText;  // the value as written, for a text field compared with a bare word
    double tolerance = 0;
    std::string clip;
    std::optional<double> pitch, volume;        // within 0.001, or the low end of a range
    std::optional<double> pitchMax, volumeMax;  // "pitch 0.8..1.2"
    bool negate = false;                        // "expect no sound", "expect no log"
    // Counting sound starts and log lines: "count >= 2" (empty: at least one), "since 10".
    std::string countOp;
    double countValue = 0;
    std::optional<double> since;
    std::string before;  // "expect log A before B": B is the later line
    // "keep NAME = PATH"; a value "NAME", "NAME + 3" refers to a kept one.
    std::string keepName;
    std::string valueRef;
    char refOp = 0;  // + - * / or 0
    double refOperand = 0;
    // prefs KEY (set, delete) and spawn PREFAB [as NAME] at X Y Z [under PARENT].
    std::string key;
    int prefsAction = 0;  // 0 set, 1 delete, 2 clear
    std::string prefab, parent;
    std::string file;  // screenshot
};

struct Script {
    std::string file;
    std::vector<ScriptStep> steps;  // in time order, line order on ties
    // Steps written without a time ("prefs set KEY VALUE"): done before the scene loads.
    std::vector<ScriptStep> setup;
    bool setupApplied = false;
    // Header lines: "# scene: NAME", "# frame-time: S", "# seed: N", "# ads-config: FILE".
    std::string scene;
    std::optional<double> frameTime;
    std::optional<unsigned long long> seed;
    std::string adsConfig;
    double lastTime() const { return steps.empty() ? 0 : steps.back().at; }
};

// Parses the whole script; every bad line goes to `errors` as "FILE:LINE: why".
std::optional<Script> parseScript(std::string_view text, const std::string& file, std::vector<std::string>& errors);
// Does the steps written without a time (prefs the scene reads when it loads).
void applyScriptSetup(Engine& engine, Script& script);

// A sound start as the audio recorder reports it.
struct PlayedSound {
    std::string clip;
    float volume = 1, pitch = 1;
    std::string source;
    double time = 0;
};

// Facilities a script reaches that may not be in every build.
struct ScriptHooks {
    // Presses a UI element by path; returns empty on success, else why not.
    std::function<std::string(const std::string& path)> click;
    std::function<std::vector<PlayedSound>()> soundsPlayed;
    // Writes a picture of the frame; empty on success, else why not. Absent: no window.
    std::function<std::string(const std::string& file)> screenshot;
    // Where "spawn" finds prefabs; null: assets/prefabs.
    const class PrefabLibrary* prefabs = nullptr;
};
// What this build offers: the UI system's click and the audio recorder when present.
ScriptHooks defaultScriptHooks();

struct ScriptResult {
    int expectations = 0;
    int failures = 0;  // failed expectations and steps that could not be done
};

// Plays a script against an engine whose frames someone else runs (a window):
// call afterFrame() after each frame until finished(), then finish().
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, const Script& script, std::ostream& out, ScriptHooks hooks = defaultScriptHooks());
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;
    void afterFrame();
    // One frame past the last step.
    bool finished(double frameTime) const;
    // Reports steps never reached and the summary line.
    ScriptResult finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs the script on the engine's current scene at a fixed frame time, until
// one frame after the last step. Print lines and failures go to `out`.
ScriptResult runScript(Engine& engine, const Script& script, double frameTime, std::ostream& out,
                       const ScriptHooks& hooks = defaultScriptHooks());

// Object values and component fields by path, as JSON (shared with tests).
std::optional<nlohmann::json> readPath(Engine& engine, const FieldPath& path, std::string& error);
std::string writePath(Engine& engine, const FieldPath& path, const nlohmann::json& value);

}  // namespace dusk

#pragma once
// Animation controllers are data (assets/animations/NAME.json, asset name NAME):
//
//   { "parameters": [ {"name": "isRun", "type": "flag", "default": false},
//                     {"name": "playerWalk", "type": "number", "default": 0.9},
//                     {"name": "dead", "type": "trigger"} ],
//     "defaultState": "idle",
//     "states": [ {"name": "walk", "frames": ["playerWalk0", "playerWalk1"], "frameRate": 8,
//                  "loop": true, "speedParameter": "playerWalk",
//                  "events": [ {"frame": 1, "call": "stepSound"} ]},
//                 {"name": "rise", "length": 0.5, "loop": false,
//                  "tracks": [ {"property": "position", "target": "Coin",
//                               "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]} ]} ]} ],
//     "transitions": [ {"from": "idle", "to": "walk", "conditions": [ {"parameter": "isRun", "is": true} ]},
//                      {"from": "*", "to": "dead", "conditions": [ {"parameter": "dead"} ]},
//                      {"from": "rise", "to": "idle", "exitTime": 1} ] }
//
// Parameter types: flag, number, integer, trigger. Conditions: flags "is": true/false; numbers and
// integers "greater"/"less" (integers also "equals"/"notEqual"); a trigger is tested by naming it.
// Track properties: position, scale (local, of the target child or the object itself), color, alpha
// (the sprite's tint) and shown (the target's shown state). "from": "*" is the any-state source.
// Every name a transition or state refers to must exist; load errors name the file and the place.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace dusk {

class AnimatorController final : public Asset {
public:
    static constexpr AssetKind assetKind = AssetKind::AnimatorController;
    explicit AnimatorController(std::string name) : Asset(std::move(name)) {}
    AssetKind kind() const override { return assetKind; }

    enum class ParameterType { Flag, Number, Integer, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Flag;
        float defaultValue = 0;  // flags and triggers: 0 or 1
    };

    enum class Property { Position, Scale, Color, Alpha, Shown };
    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};
    };
    struct Track {
        Property property = Property::Position;
        std::string target;     // child path; empty = the animator's own object
        std::vector<Key> keys;  // sorted by time
    };
    struct Event {
        float time = 0;  // seconds into the state (a frame's start for sprite states)
        std::string operation;
    };
    struct State {
        std::string name;
        std::vector<std::string> frames;  // sprite names
        float frameRate = 12;
        bool loop = true;
        float speed = 1;
        int speedParameter = -1;  // a number parameter that multiplies the speed
        std::vector<Track> tracks;
        std::vector<Event> events;  // sorted by time
        float length = 0;           // seconds
        // Sprites are looked up by name on first use (they are packed after controllers load).
        mutable std::vector<const Asset*> spriteCache;
        mutable std::vector<bool> spriteLooked;
    };

    enum class Test { IsTrue, IsFalse, Greater, Less, Equals, NotEqual, TriggerSet };
    struct Condition {
        int parameter = 0;
        Test test = Test::IsTrue;
        float value = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;   // normalized time of the source state
        bool toSelf = false;  // any-state transitions may restart the state they lead to
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    // The sprite of a frame of a state, or null when it is not loaded.
    const Asset* frameSprite(int state, int frame) const;

    // Parses one controller; `where` names the source in errors (a file path).
    static std::unique_ptr<AnimatorController> fromJson(std::string_view text, std::string name,
                                                        const std::string& where, std::string& error);
};

// Loads every assets/animations/*.json into the asset registry under its file name (without
// ".json"). All or nothing: on any bad file nothing is added, and `error` lists every problem,
// one per line, each naming its file. Returns the number of controllers added, or -1.
int loadAnimationControllers(const std::filesystem::path& dir, std::string& error);

}  // namespace dusk

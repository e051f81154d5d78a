#pragma once
// The whole scene as JSON at one moment: every object's transform and shown
// state and every component's fields, in a fixed key order.
#include <nlohmann/json.hpp>
#include <string>

namespace dusk {

class Engine;
class GameObject;

nlohmann::json dumpObject(const GameObject& object);
// {"scene", "time", "realtime", "objects": [root objects, children nested]}
nlohmann::json dumpState(Engine& engine);
// Indented JSON with short lists ([x, y, z], colours) kept on one line.
std::string dumpText(const nlohmann::json& j);

}  // namespace dusk

#pragma once
// Pieces the script parser, the value reader and the player share; not for game code.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenes/ScenarioScript.h"

namespace dusk {
class Component;
namespace script {

// An object's own values a path may name ("Player.position").
extern const std::vector<std::string> kBuiltins;
// Values of the whole game a path may name alone ("timeScale", "ads.banner.visible").
bool isEngineValue(std::string_view text);
std::optional<nlohmann::json> engineValue(Engine& engine, const std::string& name, std::string& error);
constexpr double kTimeEpsilon = 1e-7;

std::string trim(std::string_view s);
bool toNumber(std::string_view s, double& out);
// "#7b9a5a" or "#7b9a5aff" as a whole word at `at`.
bool hexColourAt(std::string_view line, size_t at);
// ".x" / ".r" / "[2]" as an index.
bool asIndex(const std::string& part, size_t& index);
// A value for messages: text as it is, anything else as JSON.
std::string show(const nlohmann::json& j);

GameObject* objectAt(Engine& engine, const std::string& path, std::string& error);
Component* componentAt(Engine& engine, const FieldPath& p, std::string& error);
bool compare(const nlohmann::json& a, const std::string& op, const nlohmann::json& e, double tol, std::string& why);
// The step's value read for the kind of the field it meets.
nlohmann::json asFieldValue(const nlohmann::json& current, const ScriptStep& s);
// The clip names a sound expectation may mean.
std::vector<std::string> clipNamesFor(Engine& engine, const std::string& word);

}  // namespace script
}  // namespace dusk

#pragma once
// Component fields as JSON, through the components' own reflect() lists: the
// scene loader and scripts write them, state dumps and scripts read them.
//
// Value forms: bool, whole number, real, string, [x, y], [x, y, z], colour as
// [r, g, b] / [r, g, b, a] / "#rrggbb" / "#rrggbbaa", object reference as a
// path ("Canvas/ShopPanel"), component reference as "Path/componentType" or
// {"object": path, "component": type}, asset by name, null for "none", and
// arrays of any of these for list fields.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"

namespace dusk {

// Finds the objects that reference fields name.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* findObject(std::string_view path) = 0;
    // Every path that could have been meant, for suggestions.
    virtual std::vector<std::string> objectPaths() = 0;
};

// Resolves paths among the engine's live objects.
class EngineResolver final : public RefResolver {
public:
    GameObject* findObject(std::string_view path) override;
    std::vector<std::string> objectPaths() override;
};

// Paths of an object and all its descendants, depth first.
void collectPaths(const GameObject& object, std::vector<std::string>& out);

struct FieldError {
    std::string field;  // "speed", "items[2]"
    std::string message;
};

// Sets the named fields. Unknown names, wrong kinds and missing references are
// errors; fields before the failing one may already be set.
std::optional<FieldError> applyFields(Component& c, const Json& fields, RefResolver& resolver);

// Every reflected field, by name.
Json readFields(Component& c);
std::optional<Json> readField(Component& c, std::string_view name);
std::vector<std::string> fieldNames(Component& c);
// A field, else a run-time value the component shows through inspect().
std::optional<Json> readValue(Component& c, std::string_view name);
std::vector<std::string> valueNames(Component& c);

// Public operations (buttons, animation events, scripts).

// A component's path as a component reference value: "Player/playerController".
std::string componentPath(const Component& c);
// A finite real as the shortest decimal that reads back as the same float.
double tidyReal(float f);

// The first component on the object with this registered type name.
Component* findComponent(const GameObject& object, std::string_view type);
std::vector<std::string> componentTypeNames(const GameObject& object);

}  // namespace dusk

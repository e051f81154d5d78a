/*
 * Keeps named assets in one map keyed by kind and name; add fills it and the lookups hand out
 * borrowed pointers. No entry is replaced or removed, so each pointer holds until process exit.
 */
#include "platform/core/Asset.h"

namespace dusk {

const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Material:
            return "material";
        case AssetKind::AnimatorController:
            return "animation controller";
        case AssetKind::Font:
            return "font";
        case AssetKind::Other:
            break;
    }
    return "asset";
}

Assets::Store& Assets::store() {
    static Store s;
    return s;
}

const Asset* Assets::add(std::unique_ptr<Asset> asset) {
    auto key = std::make_pair(asset->kind(), asset->name());
    // operator[] makes an empty slot for an unused key, so null means the name is free; a
    // duplicate dies with the parameter.
    auto& slot = store().byName[key];
    if (!slot) slot = std::move(asset);
    return slot.get();
}

const Asset* Assets::find(std::string_view name, AssetKind kind) {
    auto& m = store().byName;
    auto it = m.find(std::make_pair(kind, std::string(name)));
    return it == m.end() ? nullptr : it->second.get();
}

std::vector<std::string> Assets::names(AssetKind kind) {
    std::vector<std::string> out;
    for (auto& [key, asset] : store().byName)
        if (key.first == kind) out.push_back(key.second);
    return out;
}

}  // namespace dusk

#pragma once
// Named assets (sprites, clips, materials, animation controllers, fonts) live
// for the whole process in one registry; fields hold plain const pointers.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

enum class AssetKind { Sprite, Clip, Material, AnimatorController, Font, Other };
const char* assetKindName(AssetKind kind);

class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    virtual AssetKind kind() const = 0;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class Assets {
public:
    // Takes ownership. Names are unique per kind: a second asset with a taken name
    // is dropped and the first is returned, so pointers held by fields stay valid.
    static const Asset* add(std::unique_ptr<Asset> asset);
    static const Asset* find(std::string_view name, AssetKind kind);
    template <class T>
    static const T* find(std::string_view name) {
        return static_cast<const T*>(find(name, T::assetKind));
    }
    static std::vector<std::string> names(AssetKind kind);

private:
    struct Store {
        std::map<std::pair<AssetKind, std::string>, std::unique_ptr<Asset>, std::less<>> byName;
    };
    static Store& store();
};

}  // namespace dusk

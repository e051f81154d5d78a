#include "platform/core/Json.h"

#include <vector>

namespace dusk {

std::string jsonText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string shortJson(const Json& j) {
    std::string s = jsonText(j);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

namespace {

// Builds the document from parser events, where a callback would be asked at every
// value (the callback path copies values and grows with the square of a long list).
// Refuses a key seen twice in one object, nesting past the cap, and in scene files
// more scene objects than allowed, before the rest of the text is read.
class StrictBuilder final : public nlohmann::json_sax<Json> {
public:
    StrictBuilder(Json& root, int maxDepth, const JsonSceneLimits* scene)
        : root_(root), maxDepth_(maxDepth), scene_(scene) {}

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override { return put(Json(std::move(v))); }
    bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        Json& obj = *stack_.back().value;
        if (obj.contains(k)) return refuse("key \"" + k + "\" twice in one object" + where());
        pendingKey_ = k;
        slot_ = &obj[k];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error_ = ex.what();
        return false;
    }

    std::string error_;
    bool limitError_ = false;
    bool tooMany_ = false;

private:
    struct Open {
        Json* value;
        std::string key;   // the key this container is the value of ("" in an array or at the top)
        size_t index = 0;  // its position when it is an element of an array
        bool sceneObject = false;
    };

    bool refuse(std::string why, bool tooMany = false) {
        error_ = std::move(why);
        limitError_ = true;
        tooMany_ = tooMany;
        return false;
    }

    Json* place(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(Json v) {
        place(std::move(v));
        return true;
    }
    bool open(Json v) {
        if (static_cast<int>(stack_.size()) > maxDepth_)
            return refuse("nested deeper than " + std::to_string(maxDepth_) + " levels" + where());
        Open o;
        if (!stack_.empty()) {
            const Open& parent = stack_.back();
            if (parent.value->is_array()) {
                o.index = parent.value->size();
                o.sceneObject = scene_ && v.is_object() && isObjectList(parent);
            } else {
                o.key = pendingKey_;
            }
        } else {
            o.sceneObject = false;
        }
        if (o.sceneObject && scene_->maxObjects && ++sceneObjects_ > scene_->maxObjects)
            return refuse("more than " + std::to_string(scene_->maxObjects) + " objects in one scene", true);
        o.value = place(std::move(v));
        stack_.push_back(std::move(o));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    bool isObjectList(const Open& list) const {
        if (list.key != "objects" && list.key != "children") return false;
        // "objects" at the top of a scene file; "children" of a scene object or of a prefab's root.
        if (stack_.size() < 2) return false;
        const Open& owner = stack_[stack_.size() - 2];
        if (list.key == "objects") return stack_.size() == 2 && scene_->topObjects;
        return owner.sceneObject || (stack_.size() == 2 && !scene_->topObjects);
    }
    // " inside object \"A/B\"" for scene files: the scene objects still open, by name.
    std::string where() const {
        if (!scene_) return {};
        std::string path;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Open& o = stack_[i];
            const bool prefabRoot = i == 0 && !scene_->topObjects && o.value->is_object();
            if (!o.sceneObject && !prefabRoot) continue;
            std::string part;
            if (auto n = o.value->find("name"); n != o.value->end() && n->is_string())
                part = n->get<std::string>();
            else if (prefabRoot)
                part = "(prefab root)";
            else
                part = (i > 0 ? stack_[i - 1].key : std::string("objects")) + "[" + std::to_string(o.index) + "]";
            path += (path.empty() ? "" : "/") + part;
        }
        return path.empty() ? std::string() : " inside object \"" + path + "\"";
    }

    Json& root_;
    int maxDepth_;
    const JsonSceneLimits* scene_;
    std::vector<Open> stack_;
    std::string pendingKey_;
    Json* slot_ = nullptr;
    size_t sceneObjects_ = 0;
};

Json parseStrict(std::string_view text, int maxDepth, const JsonSceneLimits* scene) {
    Json root;
    StrictBuilder builder(root, maxDepth, scene);
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true)) {
        if (builder.tooMany_) throw JsonTooMany(builder.error_);
        if (builder.limitError_) throw JsonTooDeep(builder.error_);
        throw JsonBadText(builder.error_);
    }
    return root;
}

}  // namespace

Json parseJson(std::string_view text, int maxDepth) { return parseStrict(text, maxDepth, nullptr); }

Json parseSceneJson(std::string_view text, const JsonSceneLimits& limits) {
    return parseStrict(text, limits.maxDepth, &limits);
}

}  // namespace dusk

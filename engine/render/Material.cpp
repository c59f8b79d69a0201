// Materials and their named properties.
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
// Gives each material a process-wide id and keeps its named properties in two lists searched from
// the front. Setting a name overwrites its entry or appends one, so a name occurs once per list,
// and reading an absent name returns the caller's fallback. Constructors, copying included, draw a
// new id from this atomic counter, so materials made on different threads cannot share one.
std::atomic<uint64_t> g_nextMaterialUid{1};
}

Material::Material() : uid_(g_nextMaterialUid++) {}

Material::Material(Color c, ShaderKind s, BlendMode b)
    : shader(s), blend(b), color(c), uid_(g_nextMaterialUid++) {}

Material::Material(const Material& o)
    : name(o.name), shader(o.shader), blend(o.blend), color(o.color), texture(o.texture),
      vertexColors(o.vertexColors), fog(o.fog), doubleSided(o.doubleSided), renderQueue(o.renderQueue),
      floats_(o.floats_), colors_(o.colors_), uid_(g_nextMaterialUid++) {}

// The target keeps its own `uid_`, since it is still the same material with new values. Members
// are copied by hand, so a new field has to be added here and in the copy constructor.
Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    name = o.name;
    shader = o.shader;
    blend = o.blend;
    color = o.color;
    texture = o.texture;
    vertexColors = o.vertexColors;
    fog = o.fog;
    doubleSided = o.doubleSided;
    renderQueue = o.renderQueue;
    floats_ = o.floats_;
    colors_ = o.colors_;
    return *this;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& f : floats_)
        if (f.name == property) {
            f.value = value;
            return;
        }
    floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& f : floats_)
        if (f.name == property) return f.value;
    return fallback;
}

// Tells an unset property from one stored with the fallback's value, which GetFloat alone cannot
// do.
bool Material::HasFloat(std::string_view property) const {
    for (const auto& f : floats_)
        if (f.name == property) return true;
    return false;
}

void Material::SetColor(std::string_view property, Color value) {
    // "_Color" goes to the public field and never enters the list, so writing it by name or
    // directly gives the same result.
    if (property == "_Color") {
        color = value;
        return;
    }
    for (auto& c : colors_)
        if (c.name == property) {
            c.value = value;
            return;
        }
    colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    if (property == "_Color") return color;
    for (const auto& c : colors_)
        if (c.name == property) return c.value;
    return fallback;
}

} // namespace engine

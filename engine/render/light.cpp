/*
 * Tracks enabled lights in one shared registry, from which main() takes the front entry, and
 * restores the global render settings to their defaults.
 */
#include "engine/render/light.h"

#include "engine/render/component_registry.h"

namespace engine {

namespace {
ComponentRegistry<Light>& Lights() {
    static ComponentRegistry<Light> r;
    return r;
}
}  // namespace

Light::~Light() {
    // Leaves no dangling pointer in the registry, even if OnDisable never ran.
    Lights().Remove(this);
}
void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}
Light* Light::main() {
    const auto& all = Lights().items();
    return all.empty() ? nullptr : all.front();
}

// Repeats the initialisers in the header; change both together.
void RenderSettings::Reset() {
    ambientLight = Color::Hex(0x8A8FA0);
    groundAmbient = Color::Hex(0x8A7560);
    fog = false;
    fogColor = Color::Hex(0xBCD3E6);
    fogStartDistance = 150;
    fogEndDistance = 600;
    shadows = true;
    shadowDistance = 160;
    shadowStrength = 0.6f;
}

}  // namespace engine

#include "engine/render/material.h"

#include "engine/resources/resources.h"

namespace engine {

Material::Material(Kind kind_, Color color_, std::string name_)
    : kind(kind_), color(color_), name(std::move(name_)) {}

Material::~Material() = default;

std::shared_ptr<Material> Material::MakeMissing(const std::string& path) {
    // Unlit, so the magenta shows whatever the light; the path becomes its name.
    auto m = std::make_shared<Material>(Kind::Unlit, Color(1, 0, 1, 1), path);
    m->missing_ = true;
    return m;
}

void RegisterMaterialLoader() {
    Resources::SetLoader<Material>([](const std::string& path) {
        Resources::ReportMissing("missing material", path);
        return Material::MakeMissing(path);
    });
}

namespace {
// The comma runs the registration and yields true for the constant.
const bool g_registered = (RegisterMaterialLoader(), true);
}  // namespace

}  // namespace engine

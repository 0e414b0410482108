#include "level/dial_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void DialMask::Awake() {
    if (!mesh_) {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->name = "DialMask";
        // A fan: the centre, then kSegments + 1 rim points; rim points past the shown angle
        // fold onto its edge, so the vertex count never changes.
        const size_t n = kSegments + 2;
        mesh_->vertices.assign(n, engine::Vector3(0));
        mesh_->normals.assign(n, engine::Vector3(0, 0, -1));
        mesh_->uv.assign(n, engine::Vector2(0.5f, 0.5f));
        mesh_->indices.reserve(kSegments * 3);
        for (uint32_t i = 0; i < static_cast<uint32_t>(kSegments); ++i) {
            mesh_->indices.push_back(0);
            mesh_->indices.push_back(i + 1);
            mesh_->indices.push_back(i + 2);
        }
        Rebuild();
    }
    if (auto* r = GetComponent<engine::MeshRenderer>()) r->mesh = mesh_;
}

void DialMask::Start() {
    SetEnabled(false);
}

void DialMask::SetAlphaCutoff(float cutoff) {
    cutoff = std::clamp(cutoff, 0.0f, 1.0f);
    if (cutoff == alphaCutoff_) return;
    alphaCutoff_ = cutoff;
    if (mesh_) Rebuild();
}

void DialMask::Rebuild() {
    const float shown = shownFraction();
    for (int i = 0; i <= kSegments; ++i) {
        const float f = std::min(static_cast<float>(i) / kSegments, shown);
        const float a = f * 6.2831853f;
        // Clockwise from twelve o'clock as seen from the front (-Z side).
        mesh_->vertices[static_cast<size_t>(i) + 1] =
            engine::Vector3(radius * std::sin(a), radius * std::cos(a), 0);
        mesh_->uv[static_cast<size_t>(i) + 1] =
            engine::Vector2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
}

}  // namespace game

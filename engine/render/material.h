#pragma once
// How a surface is shaded: its kind (shader), colour and optional texture.
//
// Materials are shared: Resources::Put<Material>("Materials/1Wall", m) registers one under a
// resource path and Load<Material> of that path gives the same object, so changing its colour
// at run time changes every renderer that uses it. A path never registered gives a magenta
// stand-in of its own (reported once), so the game keeps running and the fault shows.

#include <array>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace engine {

// One of the four splat layers of a terrain material.
struct TerrainLayer {
    Color color = Color::White();
    std::shared_ptr<Texture2D> texture;  // null: plain colour
    float tileSize = 10;                 // world units one repeat of the texture covers
};

class Material {
  public:
    enum class Kind : uint8_t {
        Lit,          // the directional light and ambient, vertex colours times colour
        Unlit,        // colour times texture, untouched by light
        Transparent,  // lit, blended by alpha, drawn after the opaque world, back to front
        Terrain,      // lit, four layers mixed by the control texture (see Terrain)
    };

    explicit Material(Kind kind = Kind::Lit, Color color = Color::White(), std::string name = {});
    // The key function: keeps the loader registration below linked wherever materials are used.
    virtual ~Material();
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    Kind kind;
    Color color;
    std::string name;
    std::shared_ptr<Texture2D> texture;  // null: white
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    bool doubleSided = false;  // draws back faces too (flat signs, leaves)

    // Terrain kind only. The control texture's RGBA channels weigh layers 0..3; uv (0, 0) to
    // (1, 1) span the terrain.
    std::array<TerrainLayer, 4> layers;
    std::shared_ptr<Texture2D> control;
    // Terrain kind only: the rock layer (1) turns to snow from world height snowLine.x, fully
    // white at snowLine.y; no snow unless y > x.
    Vector2 snowLine{0, 0};

    bool isMissing() const { return missing_; }
    bool isTransparent() const { return kind == Kind::Transparent; }
    // A fresh magenta stand-in.
    static std::shared_ptr<Material> MakeMissing(const std::string& path);

  private:
    bool missing_ = false;
};

// Makes Resources::Load<Material> give the stand-in for paths never registered. Runs by itself
// at start-up; calling it again is harmless.
void RegisterMaterialLoader();

}  // namespace engine

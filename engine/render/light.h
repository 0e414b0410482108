#pragma once
// The scene's one directional light and its ambient light.
//
// The light shines along its transform's forward (+Z). With no enabled light the world is lit
// by the ambient colour alone. RenderSettings are global; a scene builder sets them.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Light : public Component {
  public:
    Color color = Color::Hex(0xFFF2DC);
    float intensity = 1;
    bool shadows = true;  // casts shadows (when RenderSettings::shadows is on)

    ~Light() override;
    // The first enabled light on an active object, in creation order; null when none.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};

struct RenderSettings {
    // Added to every lit surface (sky above, warm bounce below: the ambient lerps from
    // groundAmbient facing down to ambientLight facing up).
    static inline Color ambientLight = Color::Hex(0x8A8FA0);
    static inline Color groundAmbient = Color::Hex(0x8A7560);
    // Distance fog towards the horizon, in world units from the camera.
    static inline bool fog = false;
    static inline Color fogColor = Color::Hex(0xBCD3E6);
    static inline float fogStartDistance = 150;
    static inline float fogEndDistance = 600;
    // Shadows of the directional light, out to shadowDistance from the camera.
    static inline bool shadows = true;
    static inline float shadowDistance = 160;
    static inline float shadowStrength = 0.6f;

    static void Reset();
};

}  // namespace engine

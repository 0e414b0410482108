#pragma once
// Textures and meshes carry a handle to their copy on the device. When one dies, its handle is
// passed to the device that made it (through this hook), which frees the copy at its next frame,
// when its context is current. Without a device the hook does nothing.

#include <cstdint>

namespace engine {

enum class DeviceResourceKind : uint8_t { Texture, Mesh };
using DeviceReleaseFn = void (*)(DeviceResourceKind kind, uint32_t handle);

// The device sets this when it starts and clears it (nullptr) when it stops.
void SetDeviceReleaseHook(DeviceReleaseFn fn);
void ReleaseDeviceResource(DeviceResourceKind kind, uint32_t handle);

}  // namespace engine

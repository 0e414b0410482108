/*
 * Forwards a nonzero handle to the one hook installed at the time, and otherwise does nothing.
 */
#include "engine/render/device_resource.h"

namespace engine {

namespace {
DeviceReleaseFn g_release = nullptr;
}

void SetDeviceReleaseHook(DeviceReleaseFn fn) {
    g_release = fn;
}

void ReleaseDeviceResource(DeviceResourceKind kind, uint32_t handle) {
    if (handle != 0 && g_release) g_release(kind, handle);
}

}  // namespace engine

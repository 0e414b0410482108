/*
 * Folds the clocks, the random state and the scene's objects into one 64-bit hash and prints it on
 * a status line. Values enter as raw bytes in a fixed order, so object order counts, and 0.0 and
 * -0.0 are different input.
 */
#include "engine/core/scene_digest.h"

#include <cstdio>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Pod(const T& v) {
        Bytes(&v, sizeof v);
    }
    // The length goes in first, so name "ab" with tag "c" feeds different bytes than "a" with
    // "bc".
    void Str(const std::string& s) {
        Pod(s.size());
        Bytes(s.data(), s.size());
    }
};
}  // namespace

uint64_t SceneDigest(const Scene& scene) {
    Fnv f;
    f.Pod(Time::frameCount);
    f.Pod(Time::time);
    f.Pod(Random::StateDigest());
    for (const auto& o : scene.objects()) {
        f.Str(o->name);
        f.Str(o->tag);
        f.Pod(o->activeSelf());
        Vector3 p = o->transform()->localPosition();
        Quaternion q = o->transform()->localRotation();
        Vector3 s = o->transform()->localScale();
        f.Pod(p);
        f.Pod(q);
        f.Pod(s);
        f.Pod(o->components().size());
    }
    return f.h;
}

// A null scene gives objects=0 and a digest of sixteen zeros.
std::string SceneDigestLine(const Scene* scene) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frames=%lld time=%.6f objects=%zu digest=%016llx",
                  static_cast<long long>(Time::frameCount), Time::time,
                  scene ? scene->objects().size() : size_t{0},
                  static_cast<unsigned long long>(scene ? SceneDigest(*scene) : 0));
    return buf;
}

}  // namespace engine

#include "engine/render/gl/screenshot.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png_codec.h"

namespace engine {

bool SaveScreenshot(const std::string& pngPath) {
    // After the last frame was presented the back buffer holds nothing defined, so the frame is
    // drawn again (the clocks have not moved: it is the same picture).
    if (!RedrawForCapture()) {
        std::fprintf(stderr, "railwright: no picture to save (nothing is drawn)\n");
        return false;
    }
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    const int w = vp[2], h = vp[3];
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "railwright: no picture to save (empty window)\n");
        return false;
    }
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Rows come bottom-up, the engine's texture order; the encoder turns them for the file.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    std::string error;
    if (!EncodePngFile(pngPath, w, h, px, error)) {
        std::fprintf(stderr, "railwright: cannot write the screenshot %s: %s\n", pngPath.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

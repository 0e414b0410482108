#pragma once
// The device's shaders, written once for both desktop GL 3.3 core and GL ES 3.0: each source is
// compiled after a prelude that says which (#version 330 core, or #version 300 es with default
// precisions) and which variant (#define lines).

#include <string>

namespace engine::gl {

enum class ShaderKind { Mesh, Shadow, Quads, Ui };

// Vertex and fragment sources of kind, without the prelude.
const char* VertexSource(ShaderKind kind);
const char* FragmentSource(ShaderKind kind);
// "#version 330 core\n" or "#version 300 es\n..." followed by the defines.
std::string Prelude(bool desktop, const std::string& defines);

}  // namespace engine::gl

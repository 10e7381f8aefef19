// Shader sources of the GL backend (GLSL 3.30 / GLSL ES 3.00 bodies; the version line is added
// when they are built).
#pragma once

namespace engine::shaders {

// Instanced meshes: per-vertex position, normal, uv; per-instance model matrix and colour.
// uMode: 0 unlit, 1 lit (half-Lambert plus ambient), 2 blob shadow (radial falloff).
inline constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Inverse transpose of rotation times scale, without inverting: divide by scale squared.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-12)));
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(
uniform int uMode;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    if (uMode == 2) {
        float d = length(vUv * 2.0 - 1.0);
        fragColor = vec4(base.rgb, base.a * (1.0 - smoothstep(0.5, 1.0, d)));
        return;
    }
    if (uMode == 1) {
        float h = dot(normalize(vNormal), uToLight) * 0.5 + 0.5;
        base.rgb *= uAmbient + uLightColor * (h * h);
    }
    fragColor = base;
}
)";

// Particles and trails: world-space triangles with a soft round falloff from the uv centre.
inline constexpr const char* EFFECT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* EFFECT_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, d)));
}
)";

// Canvas triangles (screen or world): canvas units through one matrix, texture times colour.
inline constexpr const char* CANVAS_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* CANVAS_FRAGMENT = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

} // namespace engine::shaders

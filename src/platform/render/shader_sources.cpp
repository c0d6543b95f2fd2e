/*
 * Holds the GLSL text of the renderer's programs and pairs vertex with fragment stages under a
 * name for error messages. Each accessor returns one pair, and `All` gathers them. The stages of a
 * pair are tied by their `in` and `out` names, while attribute locations and uniform names tie
 * them to the drawing code, so a change to either has to be made on both sides. Meshes and the
 * shadow pass share attribute locations, and UI images and UI text share a whole vertex stage.
 */
#include "platform/render/shader_sources.h"

namespace platform {
namespace {

// Everything below sticks to what GLSL 3.30 core and GLSL ES 3.00 share: explicit attribute
// and output locations, `texture()`, no implicit int/float conversions.

constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vNormal = normal;
    vWorld = world.xyz;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadow = uShadowMatrix * vec4(world.xyz + normal * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Ambient light plus one directional light with a specular highlight. `Shadow` tests the divided
// coordinates against 0 to 1 directly, so `uShadowMatrix` must already include the step from clip
// space to texture space; points outside the map count as lit. Surfaces turned from the light skip
// the lookup, having no direct light to lose. With `uShadowStrength` 0.6, a fully shadowed point
// keeps 1 - 0.6 = 0.4 of its direct light. The ambient blend follows the normal: `n.y` of 1 gives
// the sky colour, -1 the ground colour and 0 an even mix. Back faces flip the normal so both sides
// are shaded.
constexpr std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vShadow;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uShadowStrength;
uniform float uSpecular;
uniform int uShadowsOn;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

float Shadow() {
    if (uShadowsOn == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One lookup: the map's linear filter compares the four texels around the point and blends
    // the results, which softens the edge enough at the game's distances and costs a quarter
    // of four lookups on a software renderer.
    return texture(uShadowMap, p);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float lit = diffuse > 0.0 ? mix(1.0, Shadow(), uShadowStrength) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(toEye + uToLight);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * uSpecular : 0.0;
    vec3 color = vColor.rgb * (ambient + uLightColor * diffuse * lit) + uLightColor * specular * lit;
    fragColor = vec4(color, vColor.a);
}
)";

// The position and the four model columns sit at the same locations as in the mesh shader, so one
// vertex layout can feed both passes. The model transform must also stay the same as there, or
// shadows would part from the meshes that throw them.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written without any output from the shader, but `ShaderProgram` compiles and attaches a
// fragment stage for each program, so an empty one is supplied.
constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// Takes no vertex attributes: positions come from `gl_VertexID`, so a draw needs `uGrid.x *
// uGrid.y * 6` vertices. With a grid of 4 by 3, that is 72; vertex 31 is corner 1 of cell 5, in
// column 1 and row 1, which puts it at (2/4, 1/3) of the screen, or (0, -0.33) in clip space. The
// depth comes out as exactly 1.0, so against a buffer cleared to 1.0 the depth test must accept
// equal values.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec4 uHorizon;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    // A grid of cells over the screen, two triangles of six vertices each.
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int column = cell - (cell / uGrid.x) * uGrid.x;
    int row = cell / uGrid.x;
    float dx = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    float dy = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    vec2 p = vec2(float(column) + dx, float(row) + dy) / vec2(uGrid) * 2.0 - 1.0;
    // The sky's colour at the view ray through this corner, blended across the cell: the
    // gradient is smooth enough that the cells do not show, and the pixels do no maths.
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    float up = clamp(normalize(ray).y, -1.0, 1.0);
    vec4 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uBottom, pow(-up, 0.6));
    vColor = color.rgb;
    // On the far plane: drawn after the opaque meshes, only where none of them is.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Positions are taken as world space already; there is no model matrix. The colour is at location
// 1, where the mesh layout has its normal, so the two layouts cannot be swapped.
constexpr std::string_view kLinesVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kLinesFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Expands one particle into a camera-facing quad. The corner comes from `gl_VertexID` 0 to 3, in
// triangle strip order, so the attributes have to advance per instance and not per vertex. Vertex
// 1 is corner (0.5, -0.5); with size 2 and no rotation it lands one unit right of the centre and
// one down. `uUvRegion` is an origin and an extent, and v runs against the corner's y, so the
// upper corners read the region's smaller v. The rotation turns the corner only, leaving the
// texture coordinates attached to it.
constexpr std::string_view kParticlesVertex = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec4 uUvRegion;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, gl_VertexID < 2 ? -0.5 : 0.5);
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 turned = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c) * aCenterSize.w;
    vec3 world = aCenterSize.xyz + uCameraRight * turned.x + uCameraUp * turned.y;
    vUv = uUvRegion.xy + vec2(corner.x + 0.5, 0.5 - corner.y) * uUvRegion.zw;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr std::string_view kParticlesFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Maps positions from 0 to `uScreenSize` onto clip space with y growing upwards and no flip: on an
// 800 by 600 screen, (400, 150) becomes (0, -0.5).
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// A program of its own rather than a branch of the images' one: a software renderer runs both
// sides of a branch for every pixel.
constexpr std::string_view kUiTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    // Glyph atlas: 0.5 on the outline; the smoothing width follows the on-screen scale.
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float alpha = smoothstep(0.5 - w, 0.5 + w, d);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

// The function-local static is built on the first call and lives until the program exits, so
// callers may keep the reference. Its views point at string literals and own nothing.
const ShaderSource& ShaderSources::Mesh() {
    static const ShaderSource s{"mesh", kMeshVertex, kMeshFragment};
    return s;
}
const ShaderSource& ShaderSources::ShadowDepth() {
    static const ShaderSource s{"shadow depth", kShadowVertex, kShadowFragment};
    return s;
}
const ShaderSource& ShaderSources::Sky() {
    static const ShaderSource s{"sky", kSkyVertex, kSkyFragment};
    return s;
}
const ShaderSource& ShaderSources::Lines() {
    static const ShaderSource s{"lines", kLinesVertex, kLinesFragment};
    return s;
}
const ShaderSource& ShaderSources::Particles() {
    static const ShaderSource s{"particles", kParticlesVertex, kParticlesFragment};
    return s;
}
const ShaderSource& ShaderSources::Ui() {
    static const ShaderSource s{"ui", kUiVertex, kUiFragment};
    return s;
}
// Shares `kUiVertex` with `Ui`, so the same vertices and `uScreenSize` serve both. In the fragment
// stage, a distance changing by 0.04 per pixel gives a half-width of 0.03, so alpha rises between
// 0.47 and 0.53. The 1e-4 floor keeps the two `smoothstep` edges apart where the distance is flat,
// since equal edges are undefined.
const ShaderSource& ShaderSources::UiText() {
    static const ShaderSource s{"ui text", kUiVertex, kUiTextFragment};
    return s;
}

// The list is kept by hand: a new accessor has to be added here too, or code that walks the list
// will miss it. The pointers stay valid because they refer to statics.
std::vector<const ShaderSource*> ShaderSources::All() {
    return {&Mesh(), &ShadowDepth(), &Sky(), &Lines(), &Particles(), &Ui(), &UiText()};
}

}  // namespace platform

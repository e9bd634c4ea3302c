/*
 * Holds the GLSL 3.30 text of three shader pairs, for meshes, for quads and for the sky, as plain
 * strings that are compiled elsewhere. Each string opens with its #version line, which GLSL wants
 * ahead of all other code, so switches such as LIT or RIM have to be inserted right after it. Both
 * stages of a pair need the same switches, because these decide which values the vertex stage
 * hands over and which the fragment stage reads. The attribute locations are fixed numbers that
 * the vertex buffers must match, and the mesh light arrays hold four entries, so uLightCount must
 * not pass 4.
 */
#include "engine/sdl/ShaderSources.h"

namespace engine {

// Lighting is worked out at the corners and blended across the faces: the shapes are small and
// their lights far or soft, so it looks the same as lighting every pixel, and a software renderer
// spends most of a frame on the pixels.
const char* const ShaderSources::MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One copy of the mesh: its placement, colour, texture placement and split.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
layout(location = 12) in vec2 iSplit;
uniform mat4 uViewProjection;
// Ambient light from above and from below, blended by which way the surface faces.
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
// xyz: direction towards a directional light, or a point light's position; w: 0 directional, 1 point.
uniform vec4 uLightVector[4];
// rgb: colour times intensity; w: range of a point light.
uniform vec4 uLightColor[4];
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SPLIT
out float vLocalY;
flat out vec2 vSplit;
#endif
// Lit and not split, the colour comes already lit: one input fewer for the rasteriser to set up for
// every triangle.
#if defined(LIT) && !defined(SPLIT)
#define LIT_COLOR 1
// FLAT: the faces share their corners, and a face takes the colour of its last one.
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#else
#ifdef LIT
out vec3 vLight;
#endif
flat out vec4 vColor;
#endif

vec3 lightAt(vec3 world, vec3 normal) {
    vec3 light = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
#ifdef ONE_SUN
    // The common scene, one sun and no lamps, without the loop and the lamps' falloff.
    light += uLightColor[0].rgb * max(dot(normal, normalize(uLightVector[0].xyz)), 0.0);
#else
    for (int i = 0; i < uLightCount; ++i) {
        vec3 towards;
        float reach = 1.0;
        if (uLightVector[i].w < 0.5) {
            towards = normalize(uLightVector[i].xyz);
        } else {
            vec3 offset = uLightVector[i].xyz - world;
            float distance = length(offset);
            towards = offset / max(distance, 1e-5);
            reach = clamp(1.0 - distance / max(uLightColor[i].w, 1e-5), 0.0, 1.0);
            reach *= reach;
        }
        light += uLightColor[i].rgb * max(dot(normal, towards), 0.0) * reach;
    }
#endif
    return light;
}

void main() {
#ifdef PLACED
    // Corners already placed in the world, each with its copy's colour.
    vec4 world = vec4(aPosition, 1.0);
#else
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#endif
#ifdef TEXTURED
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
#endif
#ifdef SPLIT
    vLocalY = aPosition.y;
    vSplit = iSplit;
#endif
#ifdef LIT
#ifdef PLACED
    vec3 light = lightAt(world.xyz, normalize(aNormal));
#else
    vec3 light = lightAt(world.xyz, normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal));
#endif
#endif
#ifdef LIT_COLOR
    vColor = vec4(iColor.rgb * light, iColor.a);
#else
#ifdef LIT
    vLight = light;
#endif
    vColor = iColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The input declarations repeat the vertex stage's conditions, so change both together or the
// program fails to link. With SPLIT, the interpolated height is rescaled by uHeightRange, and
// whatever lies above vSplit.x turns grey: with a range of 0 to 2 and a split of 0.25, a pixel at
// 0.5 keeps its colour while one at 1.0, height 0.5, goes grey. The lower bound of 1e-5 avoids
// dividing by zero for a mesh without height. Light arrives separately in that case because it is
// multiplied in after the greying; a coloured lamp therefore still tints the grey part, and alpha
// is never lit.
const char* const ShaderSources::MESH_FRAGMENT = R"(#version 330 core
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SPLIT
in float vLocalY;
flat in vec2 vSplit;
uniform vec2 uHeightRange;
#endif
#if defined(LIT) && !defined(SPLIT)
#define LIT_COLOR 1
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
#else
#ifdef LIT
in vec3 vLight;
#endif
flat in vec4 vColor;
#endif
out vec4 outColor;
void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
#ifdef SPLIT
    float height = (vLocalY - uHeightRange.x) / max(uHeightRange.y - uHeightRange.x, 1e-5);
    if (height > vSplit.x) {
        color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
    }
#endif
#if defined(LIT) && !defined(LIT_COLOR)
    color.rgb *= vLight;
#endif
    outColor = color;
}
)";

// COLOR_TEXTURE, COVERAGE, SHAPE and FILL switch on the colour texture, the glyph coverage, the
// outlined shapes and the partial fills: a batch of glyphs alone shades only its glyphs.
const char* const ShaderSources::QUAD_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in float aTextureMode;
layout(location = 7) in vec2 aRimReach;
layout(location = 8) in vec4 aRimRect;
uniform mat4 uViewProjection;
#if defined(COLOR_TEXTURE) || defined(COVERAGE)
out vec2 vUv;
flat out int vTextureMode;
#endif
#if defined(SHAPE) || defined(FILL)
out vec2 vLocal;
flat out vec4 vShape;
#endif
#ifdef FILL
flat out vec4 vFill;
#endif
#ifdef RIM
flat out vec2 vRimReach;
flat out vec4 vRimRect;
#endif
out vec4 vColor;
void main() {
#if defined(COLOR_TEXTURE) || defined(COVERAGE)
    vTextureMode = int(aTextureMode + 0.5);
    vUv = aUv;
#endif
#if defined(SHAPE) || defined(FILL)
    vLocal = aLocal;
    vShape = aShape;
#endif
#ifdef FILL
    vFill = aFill;
#endif
#ifdef RIM
    vRimReach = aRimReach;
    vRimRect = aRimRect;
#endif
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha is the product of the stages switched on: colour texture, glyph coverage, outline, fill.
// Modes and kinds travel as floats, so 0.5 is added before truncating to int. The outline's
// distance is divided by its change across one pixel, giving an edge about a pixel wide: coverage
// is 1 half a pixel inside, 0.5 on the outline and 0 half a pixel outside. The rim multiplies what
// shows through: alpha 0.5 with two of eight samples fully covered gives 1 - 0.5 * 0.5 = 0.75, and
// samples outside vRimRect count as empty, keeping out neighbouring texels. Discarded pixels write
// neither colour nor depth.
const char* const ShaderSources::QUAD_FRAGMENT = R"(#version 330 core
#if defined(COLOR_TEXTURE) || defined(COVERAGE)
in vec2 vUv;
// 0: no texture, 1: the colour texture, 2: the coverage texture (glyphs) read as alpha.
flat in int vTextureMode;
#endif
#ifdef COLOR_TEXTURE
uniform sampler2D uTexture;
#endif
#ifdef COVERAGE
uniform sampler2D uCoverage;
#endif
#if defined(SHAPE) || defined(FILL)
in vec2 vLocal;
flat in vec4 vShape;
#endif
#ifdef FILL
flat in vec4 vFill;
#endif
#ifdef RIM
flat in vec2 vRimReach;
flat in vec4 vRimRect;
#endif
in vec4 vColor;
out vec4 outColor;

#ifdef RIM
// The glyph's coverage shifted eight ways round a circle, laid over each other as eight copies of
// `alpha` would be: what shows through all of them is the product of what each lets through.
float rimAlpha(float alpha) {
    float through = 1.0;
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 0.78539816;
        vec2 at = vUv + vec2(cos(angle), sin(angle)) * vRimReach;
        vec2 inside = step(vRimRect.xy, at) * step(at, vRimRect.zw);
        through *= 1.0 - alpha * inside.x * inside.y * texture(uCoverage, at).r;
    }
    return 1.0 - through;
}
#endif

#ifdef SHAPE
// Signed distance to the outline in the quad's own units, negative inside.
float outlineDistance() {
    int kind = int(vShape.x + 0.5);
    vec2 halfSize = max(vShape.zw, vec2(1e-4));
    if (kind == 1) {
        float radius = min(vShape.y, min(halfSize.x, halfSize.y));
        vec2 q = abs(vLocal) - (halfSize - vec2(radius));
        return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    }
    if (kind == 2) {
        vec2 p = vLocal / halfSize;
        return (length(p) - 1.0) * min(halfSize.x, halfSize.y);
    }
    if (kind == 3) {
        vec2 p = abs(vLocal) / halfSize;
        return (p.x + p.y - 1.0) * min(halfSize.x, halfSize.y) * 0.7071;
    }
    if (kind == 4) {
        // A triangle pointing right, its upright side on the left edge.
        float slanted = (2.0 * halfSize.x * abs(vLocal.y) + halfSize.y * vLocal.x - halfSize.y * halfSize.x) /
                        length(vec2(2.0 * halfSize.x, halfSize.y));
        return max(-vLocal.x - halfSize.x, slanted);
    }
    if (kind == 5) {
        // A ring a sixth of the radius thick, its outer edge where the ellipse's is.
        vec2 p = vLocal / halfSize;
        float radius = min(halfSize.x, halfSize.y);
        float thickness = radius / 6.0;
        return abs((length(p) - 1.0) * radius + thickness) - thickness;
    }
    return -1e4;
}

float outlineCoverage() {
    if (int(vShape.x + 0.5) == 0) {
        return 1.0;
    }
    float distance = outlineDistance();
    float pixel = max(fwidth(distance), 1e-4);
    return clamp(0.5 - distance / pixel, 0.0, 1.0);
}
#endif

#ifdef FILL
const float PI = 3.14159265;

float fillCoverage() {
    float amount = vFill.x;
    if (amount >= 1.0) {
        return 1.0;
    }
    if (amount <= 0.0) {
        return 0.0;
    }
    int method = int(vFill.y + 0.5);
    int origin = int(vFill.z + 0.5);
    vec2 along = vLocal / max(vShape.zw, vec2(1e-4)) * 0.5 + 0.5;
    if (method == 0) {
        return (origin == 0 ? along.x : 1.0 - along.x) <= amount ? 1.0 : 0.0;
    }
    if (method == 1) {
        return (origin == 0 ? along.y : 1.0 - along.y) <= amount ? 1.0 : 0.0;
    }
    // Radial: swept from the origin's side (bottom, right, top, left), clockwise when asked.
    float start = origin == 0 ? -PI / 2.0 : origin == 1 ? 0.0 : origin == 2 ? PI / 2.0 : PI;
    float angle = atan(vLocal.y, vLocal.x) - start;
    if (vFill.w > 0.5) {
        angle = -angle;
    }
    angle = mod(angle, 2.0 * PI);
    return angle <= amount * 2.0 * PI ? 1.0 : 0.0;
}
#endif

void main() {
    vec4 color = vColor;
#ifdef COLOR_TEXTURE
    if (vTextureMode == 1) {
        color *= texture(uTexture, vUv);
    }
#endif
#ifdef COVERAGE
    if (vTextureMode == 2) {
#ifdef RIM
        color.a = rimAlpha(color.a);
#else
        color.a *= texture(uCoverage, vUv).r;
#endif
    }
#endif
#ifdef SHAPE
    color.a *= outlineCoverage();
#endif
#ifdef FILL
    color.a *= fillCoverage();
#endif
    if (color.a <= 0.002) {
        discard;
    }
    outColor = color;
}
)";

// Needs no vertex attributes: the corners come from gl_VertexID, so the draw must use exactly the
// indices 0, 1 and 2. They become (-1,-1), (3,-1) and (-1,3), and clipping cuts that triangle down
// to the whole screen. Each corner is taken back through the inverse matrix at the far and the
// near plane, with a division by w each time; subtracting the two points leaves the viewing
// direction and cancels the camera's position. Since z equals w, the depth is exactly 1.0, so over
// a depth buffer cleared to 1.0 the test must accept equal values (GL_LEQUAL); GL_LESS would drop
// the sky entirely.
const char* const ShaderSources::SKY_VERTEX = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    // On the far plane: behind every shape, drawn where the depth test finds nothing nearer.
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction is normalised for each pixel because interpolation leaves it at varying lengths,
// and only at unit length does its y run from -1 straight down to 1 straight up. The blend is pure
// ground up to -0.35, pure sky from 0.55 and even at 0.1, so the level view leans towards the
// ground: up = 0 gives 0.35 / 0.9 = 0.39, which smoothstep turns into about 0.34 sky. Exposure
// scales the blended colour, so sky and ground brighten together. The alpha of both uniforms is
// ignored and the output is opaque, hence blending has nothing to mix in.
const char* const ShaderSources::SKY_FRAGMENT = R"(#version 330 core
in vec3 vDirection;
uniform vec4 uSkyTint;
uniform vec4 uGroundColor;
uniform float uExposure;
out vec4 outColor;
void main() {
    float up = normalize(vDirection).y;
    // A soft horizon: the ground colour fades into the sky a little above and below it.
    float t = smoothstep(-0.35, 0.55, up);
    vec3 color = mix(uGroundColor.rgb, uSkyTint.rgb, t) * uExposure;
    outColor = vec4(color, 1.0);
}
)";

} // namespace engine

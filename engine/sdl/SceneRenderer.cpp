#include "engine/sdl/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/sdl/GlTexture.h"
#include "engine/sdl/PlacedCopies.h"
#include "engine/sdl/ProceduralTextures.h"
#include "engine/sdl/QuadBatch.h"
#include "engine/sdl/ShaderSources.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextureLibrary.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>
#include <numeric>

namespace engine {
namespace {

// Sky colours of a sky material that leaves them unset.
constexpr Color DEFAULT_SKY_TINT{0.5f, 0.5f, 0.5f, 1};
constexpr Color DEFAULT_GROUND_COLOR{0.37f, 0.35f, 0.34f, 1};

// A scene without lights still shows its shapes: a soft light from above, behind the viewer.
const Vec3 DEFAULT_LIGHT_TOWARDS = glm::normalize(Vec3(-0.3f, 0.85f, -0.45f));
constexpr Color DEFAULT_LIGHT_COLOR{0.85f, 0.85f, 0.85f, 1};

// Bits of the mesh program's features, in the order of its switches.
constexpr unsigned LIT = 1;
constexpr unsigned TEXTURED = 2;
constexpr unsigned SPLIT = 4;
constexpr unsigned ONE_SUN = 8;
constexpr unsigned FLAT = 16;
constexpr unsigned PLACED = 32;

// How dark a blob shadow is at its middle, for an object standing on its surface.
constexpr float SHADOW_DARKNESS = 0.45f;

// How strongly the sky's colours light surfaces the sun does not reach.
constexpr float SKY_AMBIENT = 0.35f;

const Material& defaultMaterial() {
    static const Material material("Default", ShaderKind::Standard, Color::white());
    return material;
}

bool seenBy(const Camera& camera, const Component& component) {
    const int layer = component.gameObject().layer();
    return layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) != 0;
}

bool drawable(const Component& component) {
    return component.enabled() && !component.isDestroyPending() && !component.gameObject().isDestroyPending();
}

const Canvas* canvasOf(const Component& component) {
    const Canvas* canvas = component.gameObject().getComponentInParent<Canvas>();
    return canvas != nullptr && canvas->enabled() ? canvas : nullptr;
}

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void clearTo(const Color& color, GLbitfield extra) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | extra);
}

// Four corners of a flat square of half side `half` about `center`, spanned by `right` and `up`,
// as soft round dots unless a texture gives their picture.
std::array<QuadVertex, 4> billboard(Vec3 center, Vec3 right, Vec3 up, float half, const Color& color,
                                    bool round) {
    const std::array<Vec2, 4> signs{Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)};
    std::array<QuadVertex, 4> corners;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        corners[i].position = center + right * (signs[i].x * half) + up * (signs[i].y * half);
        corners[i].uv = (signs[i] + Vec2(1)) / 2.0f;
        corners[i].local = signs[i] * half;
        corners[i].color = color;
        corners[i].shape = round ? Vec4(static_cast<float>(SpriteShape::Ellipse), 0, half, half) : Vec4(0);
    }
    return corners;
}

// Radius of a ball round the shape's centre that holds all of it, in its own units.
float boundingRadius(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Plane:
        return 7.08f; // half the diagonal of 10 by 10
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
        return 1.12f; // half a unit wide and one unit up
    case PrimitiveMesh::Cube:
        return 0.87f;
    case PrimitiveMesh::Quad:
        return 0.71f;
    default:
        return 0.5f;
    }
}

// The largest stretch of the three axes of `model`.
float largestScale(const Mat4& model) {
    return std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

// How wide the round outline of `mesh` placed by `model` is, in world units, where `largest` is
// the model's largest scale: a cylinder or a capsule is round only across, so a tall pillar needs no
// more pieces round than a short one.
float roundWidth(const Mat4& model, PrimitiveMesh mesh, float largest) {
    if (mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Capsule) {
        return std::max(glm::length(Vec3(model[0])), glm::length(Vec3(model[2])));
    }
    return largest;
}

// The six planes of the clip volume of `viewProjection`, each as a row combination of the matrix
// (Gribb and Hartmann), scaled so that they measure distances in world units; a plane that
// degenerates to nothing is left at zero, which keeps everything.
std::array<Vec4, 6> viewPlanesOf(const Mat4& viewProjection) {
    std::array<Vec4, 6> planes{};
    const Mat4 rows = glm::transpose(viewProjection);
    std::size_t next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const Vec4 plane = rows[3] + side * rows[axis];
            const float length = glm::length(Vec3(plane));
            planes[next++] = length > 0 ? plane / length : Vec4(0, 0, 0, 1);
        }
    }
    return planes;
}

// False when the shape lies wholly outside the camera's view (behind it, beside it or beyond its
// far plane), so that the driver is spared its corners. `scale` is the model's largest scale.
bool inView(const std::array<Vec4, 6>& viewPlanes, const Mat4& model, float scale, PrimitiveMesh mesh) {
    const float radius = boundingRadius(mesh) * scale;
    const Vec4 center = model[3];
    return std::all_of(viewPlanes.begin(), viewPlanes.end(),
                       [&](const Vec4& plane) { return glm::dot(plane, center) >= -radius; });
}

// The shape's box in its own units.
WorldBox localBounds(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Plane:
        return {{-5, 0, -5}, {5, 0, 5}};
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
        return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
    case PrimitiveMesh::Quad:
        return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    default:
        return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    }
}

// The box round the shape in the world as a few products find it, without its eight corners: its
// middle (every shape's own box is centred on its origin) and the reach of its axes. As large as
// worldBox's up to rounding, so it tells which shapes are far without costing what worldBox does.
WorldBox roughWorldBox(const Mat4& model, PrimitiveMesh mesh) {
    const Vec3 half = localBounds(mesh).max;
    const Vec3 reach = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                       glm::abs(Vec3(model[2])) * half.z;
    const Vec3 middle{model[3]};
    return {middle - reach, middle + reach};
}

// Room for rounding between roughWorldBox and worldBox.
constexpr float ROUGH_SLACK = 1e-3f;

WorldBox worldBox(const Mat4& model, PrimitiveMesh mesh) {
    const WorldBox local = localBounds(mesh);
    WorldBox box{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 point{(corner & 1) != 0 ? local.max.x : local.min.x,
                         (corner & 2) != 0 ? local.max.y : local.min.y,
                         (corner & 4) != 0 ? local.max.z : local.min.z};
        const Vec3 world = Vec3(model * Vec4(point, 1));
        box.min = glm::min(box.min, world);
        box.max = glm::max(box.max, world);
    }
    return box;
}

} // namespace

SceneRenderer::SceneRenderer(QuadBatch& batch, UiRenderer& ui, TextureLibrary& textures)
    : quads(batch), uiRenderer(ui), library(textures),
      meshShaders("mesh", ShaderSources::MESH_VERTEX, ShaderSources::MESH_FRAGMENT,
                  {"LIT", "TEXTURED", "SPLIT", "ONE_SUN", "FLAT", "PLACED"}),
      skyShader("sky", ShaderSources::SKY_VERTEX, ShaderSources::SKY_FRAGMENT),
      placedCubes(std::make_unique<PlacedCopies>(PrimitiveMeshes::sharedCornerCube())) {
    glGenVertexArrays(1, &emptyVertexArray);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVertexArray);
}

void SceneRenderer::collect() {
    materialLooks.clear();
    meshRenderers.clear();
    sprites.clear();
    particleSystems.clear();
    textMeshes.clear();
    lights.clear();
    const Scene* active = &SceneManager::activeScene();
    const Scene* kept = &SceneManager::dontDestroyOnLoadScene();
    const auto shown = [active, kept](const Component& component) {
        const Scene* scene = &component.gameObject().scene();
        return (scene == active || scene == kept) && component.isActiveAndEnabled() && drawable(component);
    };
    const auto gather = [&shown](const auto& members, auto& into) {
        for (const auto* member : members) {
            if (shown(*member)) {
                into.push_back(member);
            }
        }
    };
    gather(DrawList<MeshRenderer>::members(), meshRenderers);
    gather(DrawList<SpriteRenderer>::members(), sprites);
    gather(DrawList<ParticleSystem>::members(), particleSystems);
    gather(DrawList<Light>::members(), lights);
    canvasTexts.clear();
    for (const TextMesh* text : DrawList<TextMesh>::members()) {
        if (!shown(*text)) {
            continue;
        }
        // Texts on a canvas are drawn with their canvas.
        if (const Canvas* canvas = canvasOf(*text)) {
            canvasTexts.emplace_back(&canvas->rootCanvas(), text);
        } else {
            textMeshes.push_back(text);
        }
    }
    uiRenderer.setCanvasTextMeshes(canvasTexts);
    // Directional lights first, then the strongest, for the few the shader takes.
    std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
        if ((a->type == LightType::Directional) != (b->type == LightType::Directional)) {
            return a->type == LightType::Directional;
        }
        return a->intensity > b->intensity;
    });
}

bool SceneRenderer::isSeeThrough(const Material& material) {
    switch (material.shader) {
    case ShaderKind::Transparent:
    case ShaderKind::Additive:
    case ShaderKind::Sprite:
    case ShaderKind::Text:
        return true;
    default:
        // A faded solid material fades on screen too, rather than staying solid.
        return material.color().a < 0.999f;
    }
}

const GlMesh* SceneRenderer::meshFor(const MeshBatch& batch) {
    if (batch.mesh == PrimitiveMesh::None) {
        return nullptr;
    }
    const auto key = std::make_pair(batch.mesh, batch.segments);
    auto found = meshes.find(key);
    if (found == meshes.end()) {
        found = meshes
                    .emplace(key, std::make_unique<GlMesh>(
                                      PrimitiveMeshes::buildWithSegments(batch.mesh, batch.segments)))
                    .first;
    }
    return found->second.get();
}

SceneRenderer::MeshBatch SceneRenderer::batchFor(PrimitiveMesh mesh, int segments, const MaterialLook& look,
                                                 bool mirrored) {
    // A texture needs each face's own corners, and a split colour interpolates its light.
    const bool sharedCorners = mesh == PrimitiveMesh::Cube && look.texture == nullptr && !look.split;
    return {mesh, segments, look.lit, look.texture, look.split, mirrored, sharedCorners};
}

int SceneRenderer::segmentsFor(PrimitiveMesh mesh, float pixelsAcross) {
    if (!PrimitiveMeshes::hasDetail(mesh)) {
        return PrimitiveMeshes::ROUND_SEGMENTS;
    }
    // Behind the eye or at it: as it may cover the view, as fine as it comes.
    return std::isfinite(pixelsAcross) ? PrimitiveMeshes::segmentsForPixels(pixelsAcross)
                                       : PrimitiveMeshes::ROUND_SEGMENTS;
}

float SceneRenderer::pixelsPerUnitAt(float eyeDepth) const {
    if (cameraOrthographic) {
        return pixelsAtUnitDistance;
    }
    return eyeDepth < 0 ? pixelsAtUnitDistance / -eyeDepth : std::numeric_limits<float>::infinity();
}

bool SceneRenderer::clear(const Camera& camera) {
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
        std::shared_ptr<Material> sky = RenderSettings::skybox();
        if (!sky || sky->shader != ShaderKind::Skybox) {
            clearTo(sky ? sky->color() : camera.backgroundColor, GL_DEPTH_BUFFER_BIT);
            return false;
        }
        // The sky comes after the solid shapes, only where they left the view empty.
        clearTo(sky->hasColor("_SkyTint") ? sky->getColor("_SkyTint") : DEFAULT_SKY_TINT,
                GL_DEPTH_BUFFER_BIT);
        return true;
    }
    case CameraClearFlags::SolidColor:
        clearTo(camera.backgroundColor, GL_DEPTH_BUFFER_BIT);
        return false;
    case CameraClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        return false;
    case CameraClearFlags::Nothing:
        return false;
    }
    return false;
}

void SceneRenderer::drawSky(const Mat4& viewProjection) {
    std::shared_ptr<Material> sky = RenderSettings::skybox();
    if (!sky) {
        return;
    }
    // Drawn at the far plane behind everything solid: the depth test leaves only the pixels no shape
    // covers, instead of shading the whole view and then covering most of it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyShader.use();
    skyShader.set("uInverseViewProjection", glm::inverse(viewProjection));
    skyShader.set("uSkyTint", sky->hasColor("_SkyTint") ? sky->getColor("_SkyTint") : DEFAULT_SKY_TINT);
    skyShader.set("uGroundColor",
                  sky->hasColor("_GroundColor") ? sky->getColor("_GroundColor") : DEFAULT_GROUND_COLOR);
    skyShader.set("uExposure", sky->hasFloat("_Exposure") ? sky->getFloat("_Exposure") : 1.0f);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void SceneRenderer::drawShadows(const Camera& camera, const Mat4& viewProjection) {
    if (!shadowCasters.hasCasters()) {
        return;
    }
    const auto [lowestBottom, highestBottom] = shadowCasters.casterBottoms();
    if (!BlobShadows::anySurfaceInReach(shadowReceivers, lowestBottom, highestBottom)) {
        return;
    }
    Vec3 towardsLight{0, 1, 0};
    for (const Light* light : lights) {
        if (light->type == LightType::Directional && light->shadows != LightShadows::None) {
            towardsLight = -light->transform().forward();
            break;
        }
    }
    const std::vector<BlobShadows::Blob>& blobs =
        blobShadows.placeAll(shadowCasters.casters(), shadowReceivers, camera.transform().position(),
                             RenderSettings::shadowDistance(), towardsLight);
    if (blobs.empty()) {
        return;
    }
    const GlTexture* soft = library.find(ProceduralTextures::SOFT_SHADOW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    quads.begin(viewProjection);
    for (const BlobShadows::Blob& blob : blobs) {
        const std::array<Vec2, 4> signs{Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)};
        std::array<QuadVertex, 4> corners;
        for (std::size_t i = 0; i < signs.size(); ++i) {
            corners[i].position =
                blob.center + Vec3(signs[i].x * blob.halfSize.x, 0, signs[i].y * blob.halfSize.y);
            corners[i].uv = (signs[i] + Vec2(1)) / 2.0f;
            corners[i].color = Color(0, 0, 0, SHADOW_DARKNESS * blob.strength);
        }
        quads.add(corners, soft, QuadBlend::Alpha);
    }
    quads.flush();
}

void SceneRenderer::setUpAmbient() {
    const std::shared_ptr<Material> sky = RenderSettings::skybox();
    if (sky && sky->shader == ShaderKind::Skybox) {
        // The sky lights the scene too: shadowed sides take the sky's tint from above and the
        // ground's colour from below, as a sunny day does, instead of turning grey.
        const float exposure = (sky->hasFloat("_Exposure") ? sky->getFloat("_Exposure") : 1.0f) * SKY_AMBIENT;
        const Color above = sky->hasColor("_SkyTint") ? sky->getColor("_SkyTint") : DEFAULT_SKY_TINT;
        const Color below =
            sky->hasColor("_GroundColor") ? sky->getColor("_GroundColor") : DEFAULT_GROUND_COLOR;
        ambientFromAbove = Vec3(above.r, above.g, above.b) * exposure;
        ambientFromBelow = Vec3(below.r, below.g, below.b) * exposure;
        return;
    }
    const Color ambient = RenderSettings::ambientLight();
    ambientFromAbove = ambientFromBelow = Vec3(ambient.r, ambient.g, ambient.b);
}

void SceneRenderer::setUpLights() {
    setUpAmbient();
    lightVectors = {};
    lightColors = {};
    int count = 0;
    for (const Light* light : lights) {
        if (count == ShaderSources::MAX_LIGHTS) {
            break;
        }
        const Color tint = light->color;
        const Vec3 rgb = Vec3(tint.r, tint.g, tint.b) * light->intensity;
        const auto slot = static_cast<std::size_t>(count);
        if (light->type == LightType::Directional) {
            lightVectors[slot] = Vec4(-light->transform().forward(), 0);
        } else {
            // Spot lights light as point lights: close enough for a few lamps.
            lightVectors[slot] = Vec4(light->transform().position(), 1);
        }
        lightColors[slot] = Vec4(rgb, light->range);
        ++count;
    }
    if (count == 0) {
        lightVectors[0] = Vec4(DEFAULT_LIGHT_TOWARDS, 0);
        lightColors[0] = Vec4(DEFAULT_LIGHT_COLOR.r, DEFAULT_LIGHT_COLOR.g, DEFAULT_LIGHT_COLOR.b, 0);
        count = 1;
    }
    lightCount = count;
}

SceneRenderer::MeshBatch SceneRenderer::batchOf(const MeshItem& item) {
    const PrimitiveMesh mesh = item.renderer->mesh;
    const float pixelsAcross = roundWidth(item.model, mesh, largestScale(item.model)) *
                               pixelsPerUnitAt((cameraView * item.model[3]).z);
    return batchFor(mesh, segmentsFor(mesh, pixelsAcross), item.look,
                    glm::determinant(glm::mat3(item.model)) < 0);
}

MeshInstance SceneRenderer::instanceOf(const MeshItem& item) {
    const MaterialLook& look = item.look;
    MeshInstance instance;
    instance.model = item.model;
    instance.normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    instance.color = look.color;
    instance.uvTransform = look.uvTransform;
    if (look.split) {
        instance.split = {look.splitHeight, 1};
    }
    return instance;
}

void SceneRenderer::drawMeshes(const MeshBatch& batch, const std::vector<MeshInstance>& instances,
                               const Mat4& viewProjection, Blending blending) {
    // Cubes of a flat colour are placed here and drawn in one stream of their shared corners.
    const bool placed = batch.sharedCorners;
    const GlMesh* mesh = placed ? nullptr : meshFor(batch);
    if ((mesh == nullptr && !placed) || instances.empty()) {
        return;
    }
    // One sun and no lamps, the common scene, is lit without the loop over the lights: every corner
    // of every copy runs it on a renderer that shades vertices on the CPU.
    const bool oneSun = batch.lit && lightCount == 1 && lightVectors[0].w == 0;
    // Only a lit colour is passed on smoothly; without light it is flat already.
    const bool flat = batch.sharedCorners && batch.lit;
    GlShader& shader = meshShaders.get((batch.lit ? LIT : 0u) | (batch.texture != nullptr ? TEXTURED : 0u) |
                                       (batch.split ? SPLIT : 0u) | (oneSun ? ONE_SUN : 0u) |
                                       (flat ? FLAT : 0u) | (placed ? PLACED : 0u));
    shader.use();
    shader.set("uViewProjection", viewProjection);
    if (batch.lit) {
        shader.set("uAmbientSky", ambientFromAbove);
        shader.set("uAmbientGround", ambientFromBelow);
        shader.set("uLightCount", lightCount);
        shader.set("uLightVector", lightVectors.data(), ShaderSources::MAX_LIGHTS);
        shader.set("uLightColor", lightColors.data(), ShaderSources::MAX_LIGHTS);
    }
    if (batch.texture != nullptr) {
        batch.texture->bind(0);
        shader.set("uTexture", 0);
    }
    if (batch.split) {
        shader.set("uHeightRange", PrimitiveMeshes::heightRange(batch.mesh));
    }
    if (blending == Blending::None) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (blending == Blending::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our eye space is mirrored against OpenGL's, so outward faces turn clockwise on screen; a
    // mirrored object turns them back.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    if (placed) {
        placedCubes->draw(instances);
    } else {
        mesh->draw(instances);
    }
    drawnMeshes += static_cast<int>(instances.size());
    drawnTriangles += static_cast<long>(instances.size()) *
                      (placed ? placedCubes->trianglesPerCopy() : mesh->indexCount() / 3);
    ++meshCalls;
}

void SceneRenderer::drawSprite(const SpriteRenderer& sprite) {
    const Mat4 model = sprite.transform().localToWorldMatrix();
    const std::shared_ptr<Material> material = sprite.sharedMaterial();
    const Color color = material ? times(sprite.color, material->color()) : sprite.color;
    const SpriteLook look = SpriteLibrary::lookOf(sprite.sprite);
    const GlTexture* texture = library.find(sprite.sprite);
    const Vec2 half = sprite.size / 2.0f;
    const float radius = SpriteLibrary::cornerRadius(look, sprite.size.x, sprite.size.y);
    const std::array<Vec2, 4> signs{Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)};
    std::array<QuadVertex, 4> corners;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const Vec2 local = signs[i] * half;
        corners[i].position = Vec3(model * Vec4(local, 0, 1));
        Vec2 uv = (signs[i] + Vec2(1)) / 2.0f;
        if (sprite.flipX) {
            uv.x = 1 - uv.x;
        }
        if (sprite.flipY) {
            uv.y = 1 - uv.y;
        }
        corners[i].uv = uv;
        corners[i].local = local;
        corners[i].color = color;
        corners[i].shape = Vec4(static_cast<float>(look.shape), radius, std::abs(half.x), std::abs(half.y));
    }
    const bool additive = material && material->shader == ShaderKind::Additive;
    quads.add(corners, texture, additive ? QuadBlend::Additive : QuadBlend::Alpha);
}

void SceneRenderer::drawParticles(const ParticleSystem& particles, const Camera& camera) {
    const Material* material = particles.material.get();
    const Color base = material ? material->color() : Color::white();
    const QuadBlend blend =
        material && material->shader == ShaderKind::Additive ? QuadBlend::Additive : QuadBlend::Alpha;
    const GlTexture* texture = material ? library.find(material->mainTexture) : nullptr;
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    const Mat4 model = particles.transform().localToWorldMatrix();
    const bool local = particles.simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& particle : particles.particles()) {
        const Vec3 center = local ? Vec3(model * Vec4(particle.position, 1)) : particle.position;
        quads.add(
            billboard(center, right, up, particle.size / 2, times(particle.color, base), texture == nullptr),
            texture, blend);
    }
}

void SceneRenderer::drawCamera(const Camera& camera, Vec4 viewport,
                               const std::vector<const Canvas*>& cameraCanvases,
                               const std::vector<const Canvas*>& worldCanvases) {
    drawnMeshes = 0;
    drawnTriangles = 0;
    meshCalls = 0;
    const auto x = static_cast<GLint>(viewport.x);
    const auto y = static_cast<GLint>(viewport.y);
    const auto width = std::max(static_cast<GLsizei>(viewport.z), 1);
    const auto height = std::max(static_cast<GLsizei>(viewport.w), 1);
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);

    const Mat4 view = camera.viewMatrix();
    const Mat4 viewProjection = camera.projectionMatrix() * view;
    cameraView = view;
    cameraOrthographic = camera.orthographic;
    pixelsAtUnitDistance = camera.orthographic
                               ? viewport.w / (2 * std::max(camera.orthographicSize, 1e-4f))
                               : viewport.w / (2 * std::tan(glm::radians(camera.fieldOfView) / 2));
    const bool skyPending = clear(camera);
    setUpLights();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const bool shadowsWanted = RenderSettings::shadowDistance() > 0 && !cameraOrthographic;
    canvasGraphics.resize(cameraCanvases.size());
    for (std::size_t i = 0; i < cameraCanvases.size(); ++i) {
        canvasGraphics[i] = cameraCanvases[i]->graphicsInDrawOrder();
    }
    const std::optional<CanvasCover> cover = coverOf(cameraCanvases, viewProjection, viewport);
    gatherMeshes(camera, viewProjection, shadowsWanted);
    const std::size_t seeThroughShapes = seeThrough.size();
    gatherSeeThrough(camera, worldCanvases);
    // The panel is drawn with the depth test: it hides the scene only when every shape lies
    // behind it. Sprites, particles and texts have no bounds here, so with any of them it is drawn.
    const bool sceneHidden = cover && seeThrough.size() == seeThroughShapes && cover->farthest < nearestShape;
    if (!sceneHidden) {
        drawOpaque(viewProjection);
        if (skyPending) {
            drawSky(viewProjection);
        }
        if (shadowsWanted) {
            drawShadows(camera, viewProjection);
        }
        drawSeeThrough(camera, viewProjection, viewport.w);
    }
    glDepthMask(GL_FALSE);
    const std::size_t firstCanvas = sceneHidden ? cover->canvas : 0;
    for (std::size_t i = firstCanvas; i < cameraCanvases.size(); ++i) {
        const std::size_t firstGraphic = sceneHidden && i == cover->canvas ? cover->graphic : 0;
        uiRenderer.drawCanvas(*cameraCanvases[i], canvasGraphics[i], firstGraphic, viewProjection,
                              viewport.w);
    }
    quads.flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::gatherMeshes(const Camera& camera, const Mat4& viewProjection, bool shadowsWanted) {
    seeThrough.clear();
    for (auto& [batch, draw] : opaqueBatches) {
        draw.pending.clear();
    }
    lastBatch = nullptr;
    nearestShape = std::numeric_limits<float>::max();
    shadowCasters.clear();
    shadowReceivers.clear();
    const Vec3 eye = camera.transform().position();
    const std::array<Vec4, 6> viewPlanes = viewPlanesOf(viewProjection);
    for (const MeshRenderer* renderer : meshRenderers) {
        if (!seenBy(camera, *renderer)) {
            continue;
        }
        const Mat4 model = renderer->transform().localToWorldMatrix();
        const float scale = largestScale(model);
        if (!inView(viewPlanes, model, scale, renderer->mesh)) {
            continue;
        }
        const float eyeDepth = (cameraView * model[3]).z;
        nearestShape = std::min(nearestShape, -eyeDepth - boundingRadius(renderer->mesh) * scale);
        const float pixelsPerUnit = pixelsPerUnitAt(eyeDepth);
        const int segments =
            segmentsFor(renderer->mesh, roundWidth(model, renderer->mesh, scale) * pixelsPerUnit);
        const bool tooSmall =
            PrimitiveMeshes::tooSmallToSee(2 * boundingRadius(renderer->mesh) * scale * pixelsPerUnit);
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        bool firstSeeThrough = false;
        bool any = false;
        for (const auto& material : renderer->sharedMaterials()) {
            if (material) {
                const MaterialLook look = lookOf(*material);
                firstSeeThrough = any ? firstSeeThrough : look.seeThrough;
                any = true;
                addMesh({renderer, material.get(), model, look}, eyeDepth, segments, mirrored, tooSmall);
            }
        }
        if (!any) {
            const MaterialLook look = lookOf(defaultMaterial());
            firstSeeThrough = look.seeThrough;
            addMesh({renderer, &defaultMaterial(), model, look}, eyeDepth, segments, mirrored, tooSmall);
        }
        if (shadowsWanted && !firstSeeThrough) {
            gatherShadowShapes(*renderer, model, eye);
        }
    }
}

void SceneRenderer::addMesh(const MeshItem& item, float eyeDepth, int segments, bool mirrored,
                            bool tooSmall) {
    const MaterialLook& look = item.look;
    if (look.seeThrough) {
        seeThrough.push_back(
            {Transparent::Kind::Mesh, item.renderer, item, eyeDepth, item.renderer->sortingOrder});
        return;
    }
    if (tooSmall) {
        return;
    }
    const MeshBatch batch = batchFor(item.renderer->mesh, segments, look, mirrored);
    // Shapes of one batch often come in a row (a character's parts, a track's boxes).
    if (lastBatch == nullptr || !(lastBatchKey == batch)) {
        lastBatch = &opaqueBatches[batch];
        lastBatchKey = batch;
    }
    lastBatch->pending.push_back({eyeDepth, item});
}

SceneRenderer::MaterialLook SceneRenderer::lookOf(const Material& material) {
    auto [look, added] = materialLooks.insert(&material, {});
    if (added) {
        look->seeThrough = isSeeThrough(material);
        look->lit = material.shader == ShaderKind::Standard;
        look->split = material.shader == ShaderKind::SplitColor;
        look->texture = library.find(material.mainTexture);
        look->color = material.color();
        look->uvTransform = Vec4(material.mainTextureScale, material.mainTextureOffset);
        look->splitHeight = look->split ? material.getFloat("_SplitColorY") : 0;
    }
    return *look;
}

void SceneRenderer::gatherShadowShapes(const MeshRenderer& renderer, const Mat4& model, Vec3 eye) {
    const float distance = RenderSettings::shadowDistance();
    if (renderer.castShadows) {
        if (BlobShadows::groundDistance(roughWorldBox(model, renderer.mesh), eye) >
            BlobShadows::neighbourReach(distance) + ROUGH_SLACK) {
            shadowCasters.addDistant(renderer.transform());
        } else {
            shadowCasters.addCaster(renderer.transform(), worldBox(model, renderer.mesh));
        }
    }
    // A blob's middle lies within the shadow distance, so only surfaces that reach that near can
    // be under one.
    if (renderer.receiveShadows &&
        (renderer.mesh == PrimitiveMesh::Cube || renderer.mesh == PrimitiveMesh::Plane) &&
        BlobShadows::groundDistance(roughWorldBox(model, renderer.mesh), eye) <= distance + ROUGH_SLACK) {
        shadowReceivers.push_back(worldBox(model, renderer.mesh));
    }
}

void SceneRenderer::drawOpaque(const Mat4& viewProjection) {
    lastBatch = nullptr;
    std::erase_if(opaqueBatches, [](const auto& entry) { return entry.second.pending.empty(); });
    for (auto& [batch, draw] : opaqueBatches) {
        // Nearest first within each batch: hidden pixels then fail the depth test before they are
        // shaded. OpenGL's eye space looks down -z, so the nearest has the highest z.
        draw.order.resize(draw.pending.size());
        std::iota(draw.order.begin(), draw.order.end(), 0u);
        std::stable_sort(draw.order.begin(), draw.order.end(), [&draw](std::uint32_t a, std::uint32_t b) {
            return draw.pending[a].eyeDepth > draw.pending[b].eyeDepth;
        });
        draw.instances.clear();
        for (std::uint32_t index : draw.order) {
            draw.instances.push_back(instanceOf(draw.pending[index].item));
        }
        drawMeshes(batch, draw.instances, viewProjection, Blending::None);
    }
}

void SceneRenderer::gatherSeeThrough(const Camera& camera, const std::vector<const Canvas*>& worldCanvases) {
    const auto eyeDepth = [this](const Vec3& world) { return (cameraView * Vec4(world, 1)).z; };
    for (const SpriteRenderer* sprite : sprites) {
        if (seenBy(camera, *sprite)) {
            seeThrough.push_back({Transparent::Kind::Sprite,
                                  sprite,
                                  {},
                                  eyeDepth(sprite->transform().position()),
                                  sprite->sortingOrder});
        }
    }
    for (const ParticleSystem* particles : particleSystems) {
        if (seenBy(camera, *particles) && particles->particleCount() > 0) {
            seeThrough.push_back({Transparent::Kind::Particles,
                                  particles,
                                  {},
                                  eyeDepth(particles->transform().position()),
                                  0});
        }
    }
    for (const TextMesh* text : textMeshes) {
        if (seenBy(camera, *text)) {
            seeThrough.push_back(
                {Transparent::Kind::Text, text, {}, eyeDepth(text->transform().position()), 0});
        }
    }
    for (const Canvas* canvas : worldCanvases) {
        if (seenBy(camera, *canvas)) {
            seeThrough.push_back({Transparent::Kind::Canvas,
                                  canvas,
                                  {},
                                  eyeDepth(canvas->transform().position()),
                                  canvas->sortingOrder});
        }
    }
    // The farthest (the lowest z) is drawn first.
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Transparent& a, const Transparent& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.eyeDepth < b.eyeDepth;
    });
}

std::optional<SceneRenderer::CanvasCover> SceneRenderer::coverOf(const std::vector<const Canvas*>& canvases,
                                                                 const Mat4& viewProjection, Vec4 viewport) {
    for (std::size_t i = canvases.size(); i-- > 0;) {
        const std::optional<std::size_t> graphic =
            uiRenderer.coveringGraphic(canvasGraphics[i], viewProjection, viewport, viewport);
        if (!graphic) {
            continue;
        }
        float farthest = std::numeric_limits<float>::lowest();
        for (const Vec3& corner : UiRenderer::worldCorners(*canvasGraphics[i][*graphic])) {
            farthest = std::max(farthest, -(cameraView * Vec4(corner, 1)).z);
        }
        return CanvasCover{i, *graphic, farthest};
    }
    return std::nullopt;
}

void SceneRenderer::drawSeeThrough(const Camera& camera, const Mat4& viewProjection, float viewportHeight) {
    glDepthMask(GL_FALSE);
    quads.begin(viewProjection);
    for (const Transparent& item : seeThrough) {
        switch (item.kind) {
        case Transparent::Kind::Mesh:
            quads.flush();
            oneInstance.assign(1, instanceOf(item.mesh));
            drawMeshes(batchOf(item.mesh), oneInstance, viewProjection,
                       item.mesh.material->shader == ShaderKind::Additive ? Blending::Additive
                                                                          : Blending::Alpha);
            break;
        case Transparent::Kind::Sprite:
            drawSprite(*static_cast<const SpriteRenderer*>(item.item));
            break;
        case Transparent::Kind::Particles:
            drawParticles(*static_cast<const ParticleSystem*>(item.item), camera);
            break;
        case Transparent::Kind::Text:
            uiRenderer.drawTextMesh(*static_cast<const TextMesh*>(item.item), viewProjection, viewportHeight,
                                    camera.transform().right(), camera.transform().up());
            break;
        case Transparent::Kind::Canvas:
            uiRenderer.drawCanvas(*static_cast<const Canvas*>(item.item), viewProjection, viewportHeight);
            quads.begin(viewProjection);
            break;
        }
    }
    quads.flush();
}

} // namespace engine

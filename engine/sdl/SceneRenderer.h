#pragma once

#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdl/BlobShadows.h"
#include "engine/sdl/GlMesh.h"
#include "engine/sdl/GlShader.h"
#include "engine/sdl/PointerTable.h"
#include "engine/sdl/ShaderSources.h"
#include "engine/sdl/ShaderVariants.h"
#include "engine/sdl/ShadowObjects.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GlTexture;
class PlacedCopies;
class Graphic;
class Light;
class Material;
class ParticleSystem;
class QuadBatch;
class SpriteRenderer;
class TextMesh;
class TextureLibrary;
class UiRenderer;

// Draws what the loaded scenes hold as a camera sees it: opaque meshes lit by the scene's lights
// (lambert, with the sky's light or the ambient light in the shade) on the clear colour, the sky
// where they left the view empty, then see-through meshes, sprites, particles and 3D texts from the farthest
// to the nearest, then the canvases drawn through that camera. Objects that cast shadows within the
// shadow distance get a soft blob on the surface under them. Needs a current GL context for its
// whole life.
class SceneRenderer {
public:
    SceneRenderer(QuadBatch& batch, UiRenderer& ui, TextureLibrary& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Gathers the frame's drawn components of every loaded scene; call once per frame before
    // drawing cameras.
    void collect();
    // Draws the frame as `camera` sees it into `viewport` (x, y, width, height in pixels) of the
    // bound target: the scene with `worldCanvases` (root canvases standing in the scene) among its
    // see-through things, then `cameraCanvases` (root canvases drawn through this camera, lowest
    // first). When a camera canvas shows an opaque panel over the whole view with nothing of the
    // scene in front of it, neither the scene nor what lies under the panel is drawn.
    void drawCamera(const Camera& camera, Vec4 viewport, const std::vector<const Canvas*>& cameraCanvases,
                    const std::vector<const Canvas*>& worldCanvases);

    // Meshes drawn, and the draw calls they took, in the last drawCamera call.
    int meshesDrawn() const { return drawnMeshes; }
    int meshDrawCalls() const { return meshCalls; }
    // Mesh triangles handed to the driver in the last drawCamera call.
    long trianglesDrawn() const { return drawnTriangles; }

private:
    // What the draws need of a material, read once a frame rather than by name for every copy.
    struct MaterialLook {
        bool seeThrough = false;
        bool lit = false;
        bool split = false;
        const GlTexture* texture = nullptr;
        Color color;
        Vec4 uvTransform{1, 1, 0, 0};
        float splitHeight = 0;
    };
    struct MeshItem {
        const MeshRenderer* renderer;
        const Material* material;
        Mat4 model;
        MaterialLook look;
    };
    struct Transparent {
        enum class Kind { Mesh, Sprite, Particles, Text, Canvas } kind;
        const void* item;
        MeshItem mesh;
        float eyeDepth;
        int sortingOrder;
    };

    // Copies of one mesh that draw in one call: same shape, shading, texture and handedness.
    // `sharedCorners`: a cube of flat colour, placed on the CPU with the corners its faces share.
    struct MeshBatch {
        PrimitiveMesh mesh;
        int segments;
        bool lit;
        const GlTexture* texture;
        bool split;
        bool mirrored;
        bool sharedCorners;
        auto operator<=>(const MeshBatch&) const = default;
    };
    enum class Blending { None, Alpha, Additive };
    // A solid copy waiting for its batch's draw, with how far in front of the eye it stands.
    struct PendingMesh {
        float eyeDepth;
        MeshItem item;
    };
    // One batch's copies gathered this frame, and the instances drawn from them nearest first;
    // kept from frame to frame with their capacity.
    struct BatchDraw {
        std::vector<PendingMesh> pending;
        std::vector<std::uint32_t> order;
        std::vector<MeshInstance> instances;
    };

    // Clears the view as the camera asks; true when the sky is still to be drawn behind the shapes.
    bool clear(const Camera& camera);
    void drawSky(const Mat4& viewProjection);
    // Sorts the shapes in view into the solid batches, the see-through list and the shadows'
    // casters and receivers.
    void gatherMeshes(const Camera& camera, const Mat4& viewProjection, bool shadowsWanted);
    // Puts the copy in its solid batch or the see-through list; a solid copy `tooSmall` to be
    // seen is left out.
    void addMesh(const MeshItem& item, float eyeDepth, int segments, bool mirrored, bool tooSmall);
    void gatherShadowShapes(const MeshRenderer& renderer, const Mat4& model, Vec3 eye);
    // Draws the solid batches, each nearest first, and forgets the batches no shape used.
    void drawOpaque(const Mat4& viewProjection);
    void gatherSeeThrough(const Camera& camera, const std::vector<const Canvas*>& worldCanvases);
    // The topmost graphic of the camera canvases that hides the whole view: its canvas, its place
    // among that canvas's graphics, and how far in front of the eye its farthest corner lies.
    struct CanvasCover {
        std::size_t canvas;
        std::size_t graphic;
        float farthest;
    };
    std::optional<CanvasCover> coverOf(const std::vector<const Canvas*>& canvases, const Mat4& viewProjection,
                                       Vec4 viewport);
    void drawSeeThrough(const Camera& camera, const Mat4& viewProjection, float viewportHeight);
    // Soft blobs under the objects within the shadow distance, on the surfaces they stand on.
    void drawShadows(const Camera& camera, const Mat4& viewProjection);
    void setUpAmbient();
    void setUpLights();
    MeshBatch batchOf(const MeshItem& item);
    MeshInstance instanceOf(const MeshItem& item);
    MaterialLook lookOf(const Material& material);
    void drawMeshes(const MeshBatch& batch, const std::vector<MeshInstance>& instances,
                    const Mat4& viewProjection, Blending blending);
    void drawSprite(const SpriteRenderer& sprite);
    void drawParticles(const ParticleSystem& particles, const Camera& camera);
    const GlMesh* meshFor(const MeshBatch& batch);
    // The batch of `mesh` in `look`, `segments` round, mirrored or not.
    static MeshBatch batchFor(PrimitiveMesh mesh, int segments, const MaterialLook& look, bool mirrored);
    // Segments round the axis that a shape placed by `model` (largest axis scale `scale`) needs
    // to look round at the size the current camera shows it (ROUND_SEGMENTS for shapes without
    // detail).
    // `pixelsAcross` is the shape's size in pixels (infinite at or behind the eye).
    static int segmentsFor(PrimitiveMesh mesh, float pixelsAcross);
    // How many pixels one unit spans on the current camera's view `eyeDepth` (eye space z, negative
    // in front) away; infinite at or behind the eye, where a shape may cover the view.
    float pixelsPerUnitAt(float eyeDepth) const;
    static bool isSeeThrough(const Material& material);

    QuadBatch& quads;
    UiRenderer& uiRenderer;
    TextureLibrary& library;
    ShaderVariants meshShaders;
    GlShader skyShader;
    unsigned emptyVertexArray = 0;
    std::map<std::pair<PrimitiveMesh, int>, std::unique_ptr<GlMesh>> meshes;
    std::unique_ptr<PlacedCopies> placedCubes;
    // Of the camera being drawn: its view and how many pixels one unit covers one unit away.
    Mat4 cameraView{1};
    float pixelsAtUnitDistance = 1;
    bool cameraOrthographic = false;
    Vec3 ambientFromAbove{0, 0, 0};
    Vec3 ambientFromBelow{0, 0, 0};
    // The frame's lights as the lit mesh programs take them.
    std::array<Vec4, ShaderSources::MAX_LIGHTS> lightVectors{};
    std::array<Vec4, ShaderSources::MAX_LIGHTS> lightColors{};
    int lightCount = 0;

    // Of the camera being drawn: the solid shapes in view that cast shadows, by object, and the
    // surfaces near enough to receive them.
    ShadowObjects shadowCasters;
    std::vector<WorldBox> shadowReceivers;
    BlobShadows blobShadows;

    // The frame's draw lists, kept with their capacity: solid batches by what they share, and
    // the see-through things to sort.
    std::map<MeshBatch, BatchDraw> opaqueBatches;
    // The batch the last solid copy went to, while the batches stay where they are.
    MeshBatch lastBatchKey{};
    BatchDraw* lastBatch = nullptr;
    PointerTable<MaterialLook> materialLooks;
    std::vector<Transparent> seeThrough;
    // The one copy of a see-through shape being drawn.
    std::vector<MeshInstance> oneInstance;
    // How far in front of the eye the nearest point of any shape in view lies.
    float nearestShape = 0;
    // The graphics of each camera canvas in drawing order.
    std::vector<std::vector<Graphic*>> canvasGraphics;
    std::vector<std::pair<const Canvas*, const TextMesh*>> canvasTexts;

    std::vector<const MeshRenderer*> meshRenderers;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const ParticleSystem*> particleSystems;
    std::vector<const TextMesh*> textMeshes;
    std::vector<const Light*> lights;
    int drawnMeshes = 0;
    int meshCalls = 0;
    long drawnTriangles = 0;
};

} // namespace engine

// What drawing a frame costs the window's renderer, GPU work included (it waits for the frame to
// be finished): the start screen's crowd of decorative tiles and characters built from primitives
// (each character about ten round and square parts), a screenful of interface panels, and n copies
// of one small shape, lit the two ways the mesh program can. Runs on SDL's off-screen driver, so on
// a machine without a GPU it measures Mesa's software renderer.

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/sdl/GlMesh.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/PrimitiveMeshes.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/ShaderSources.h"
#include "engine/sdl/ShaderVariants.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

namespace {

using namespace engine;

// The platform is made on the first call and kept until the program exits, so every benchmark here
// shares one window and one OpenGL context. Statics go in reverse order of construction, so the
// renderer and the shader programs, which are made after a call to this function, are destroyed
// while the context still exists.
SdlPlatform& window() {
    static std::unique_ptr<SdlPlatform> platform = [] {
        // SDL reads the driver names when it starts, so both must be set before the open call. The
        // last argument, 1, replaces a value already present in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        auto opened = SdlPlatform::open(WindowSettings{}, whyNot);
        if (!opened) {
            std::fprintf(stderr, "the window did not open: %s\n", whyNot.c_str());
            std::abort();
        }
        return opened;
    }();
    return *platform;
}

// The scene, hooks, clock and render settings are global, and the benchmark library may call one
// benchmark function several times while it settles on an iteration count. The builders therefore
// reset first, so that no objects pile up and the crowd's skybox does not reach the panels; the
// scene benchmarks reset again when done.
void resetScene() {
    SceneManager::reset();
    EngineLoop::clearHooks();
    Time::reset();
    RenderSettings::reset();
}

// Position and scale are local to the parent, so a character is placed by moving its root alone.
// The material is set as a shared one: all parts given the same pointer refer to one Material, not
// to copies.
void part(Transform& parent, PrimitiveMesh mesh, Vec3 position, Vec3 scale,
          std::shared_ptr<Material> material) {
    GameObject& object = GameObject::create("Part", &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.setSharedMaterial(std::move(material));
}

// A character like the game's skins: body, head, eyes, arms, legs and a hat.
void character(Vec3 position, const std::shared_ptr<Material>& skin, const std::shared_ptr<Material>& dark) {
    // The root holds no mesh itself. It gets ten parts, four in the skin material and six in the
    // dark one, which is where ten of the eleven meshes per character in the counter come from.
    GameObject& root = GameObject::create("Character");
    root.transform().setPosition(position);
    Transform& t = root.transform();
    part(t, PrimitiveMesh::Capsule, {0, 1.2f, 0}, {0.6f, 0.45f, 0.5f}, skin);
    part(t, PrimitiveMesh::Sphere, {0, 1.9f, 0}, {0.5f, 0.5f, 0.5f}, skin);
    part(t, PrimitiveMesh::Sphere, {-0.1f, 1.95f, -0.22f}, {0.08f, 0.08f, 0.08f}, dark);
    part(t, PrimitiveMesh::Sphere, {0.1f, 1.95f, -0.22f}, {0.08f, 0.08f, 0.08f}, dark);
    part(t, PrimitiveMesh::Capsule, {-0.4f, 1.2f, 0}, {0.15f, 0.3f, 0.15f}, skin);
    part(t, PrimitiveMesh::Capsule, {0.4f, 1.2f, 0}, {0.15f, 0.3f, 0.15f}, skin);
    part(t, PrimitiveMesh::Capsule, {-0.15f, 0.4f, 0}, {0.18f, 0.4f, 0.18f}, dark);
    part(t, PrimitiveMesh::Capsule, {0.15f, 0.4f, 0}, {0.18f, 0.4f, 0.18f}, dark);
    part(t, PrimitiveMesh::Cylinder, {0, 2.2f, 0}, {0.35f, 0.08f, 0.35f}, dark);
    part(t, PrimitiveMesh::Cube, {0, 1.3f, -0.3f}, {0.2f, 0.2f, 0.05f}, dark);
}

void buildCrowd(int characters) {
    resetScene();
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().setPosition({0, 14, -22});
    cameraObject.transform().setRotation(Rotation::fromEuler({30, 0, 0}));
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::create("Sky", ShaderKind::Skybox);
    sky->setColor("_SkyTint", {0.55f, 0.8f, 1, 1});
    sky->setColor("_GroundColor", {1, 1, 1, 1});
    RenderSettings::setSkybox(sky);
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setRotation(Rotation::fromEuler({50, -30, 0}));
    sun.addComponent<Light>();

    // Made once, outside the loop, so the whole crowd uses three materials whatever its size.
    auto tile = Material::create("Tile", ShaderKind::Standard, {0, 0.65f, 0.45f, 1});
    auto skin = Material::create("Skin", ShaderKind::Standard, {0.6f, 0.65f, 0.75f, 1});
    auto dark = Material::create("Dark", ShaderKind::Standard, {0.2f, 0.22f, 0.28f, 1});
    const int columns = 15;
    for (int i = 0; i < characters; ++i) {
        // Fifteen columns centred on x = 0, with rows going back along z. The remainder is taken
        // before 7 is subtracted: i = 16 gives column 1, so x = (1 - 7) * 2.5 = -15 and z = 2.5.
        // With 150 characters there are ten full rows, the last at z = 22.5.
        const Vec3 at{static_cast<float>(i % columns - columns / 2) * 2.5f, 0,
                      static_cast<float>(i / columns) * 2.5f};
        GameObject& base = GameObject::create("Tile");
        base.transform().setPosition(at - Vec3(0, 0.25f, 0));
        base.transform().setLocalScale({2, 0.5f, 2});
        MeshRenderer& renderer = base.addComponent<MeshRenderer>();
        renderer.mesh = PrimitiveMesh::Cylinder;
        renderer.setSharedMaterial(tile);
        character(at, skin, dark);
    }
    // One tick runs before any drawing, so the components' start work stays out of the measured
    // loop.
    EngineLoop::tick(1.0f / 60);
}

// `graphics` counts images and labels together, so each pass adds two: 200 makes 100 buttons. An
// odd number is rounded up to whole buttons, 5 giving three buttons and six graphics.
void buildPanels(int graphics) {
    resetScene();
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.addComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    RectTransform& root = RectTransform::create("Canvas", nullptr);
    root.gameObject().addComponent<Canvas>();
    root.gameObject().addComponent<CanvasScaler>();
    for (int i = 0; i < graphics; i += 2) {
        RectTransform& button = RectTransform::create("Button", &root);
        button.setSizeDelta({300, 90});
        // Three columns 340 apart and eighteen rows 100 apart: i = 10 is button 5, at x = (5 % 3 -
        // 1) * 340 = 340 and y = 1 * 100 - 880 = -780. From button 54 on (i = 108) the rows wrap
        // to the first, so with 200 graphics the last 46 buttons lie exactly over earlier ones.
        button.setAnchoredPosition(
            {static_cast<float>((i / 2) % 3 - 1) * 340, static_cast<float>((i / 6) % 18) * 100 - 880});
        Image& image = button.gameObject().addComponent<Image>();
        image.sprite = "button_rounded";
        image.color = {0.2f, 0.6f, 0.3f, 1};
        RectTransform& label = RectTransform::create("Label", &button);
        label.stretchToParent();
        Text& text = label.gameObject().addComponent<Text>();
        text.text = "Button " + std::to_string(i / 2);
        text.fontSize = 40;
        text.alignment = TextAnchor::MiddleCenter;
    }
    EngineLoop::tick(1.0f / 60);
}

// Draws the scene as the builder left it. Nothing ticks inside the loop, so game logic is not part
// of the time.
void drawFrames(benchmark::State& state) {
    SdlPlatform& platform = window();
    // Built after window() has returned, because it needs the context, and kept for later runs, so
    // its construction is not repeated.
    static GlRenderer renderer;
    for (auto _ : state) {
        renderer.render(platform.width(), platform.height());
        GlRenderer::waitUntilDrawn();
    }
    state.counters["drawCalls"] = renderer.lastDrawCalls();
}

void BM_DrawCrowdOfCharacters(benchmark::State& state) {
    window();
    buildCrowd(static_cast<int>(state.range(0)));
    drawFrames(state);
    // Ten parts and the tile beneath them: 150 characters make 1,650 meshes.
    state.counters["meshes"] = static_cast<double>(state.range(0) * 11);
    resetScene();
}
BENCHMARK(BM_DrawCrowdOfCharacters)->Arg(5)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_DrawInterfacePanels(benchmark::State& state) {
    window();
    buildPanels(static_cast<int>(state.range(0)));
    drawFrames(state);
    resetScene();
}
BENCHMARK(BM_DrawInterfacePanels)->Arg(200)->Unit(benchmark::kMillisecond);

// The shapes of the copies bench: a box, capsules and balls as a crowd's far characters take them
// (4, 6 and 8 segments) and near ones (16), and a cylinder at full detail.
struct CopiedShape {
    PrimitiveMesh mesh;
    int segments;
};
// The benchmark's first argument is an index into this table, so its list of 0 to 8 has to change
// along with the number of entries.
constexpr CopiedShape COPIED_SHAPES[] = {{PrimitiveMesh::Cube, 0},
                                         {PrimitiveMesh::Capsule, 4},
                                         {PrimitiveMesh::Capsule, 6},
                                         {PrimitiveMesh::Capsule, 8},
                                         {PrimitiveMesh::Capsule, 16},
                                         {PrimitiveMesh::Sphere, 4},
                                         {PrimitiveMesh::Sphere, 6},
                                         {PrimitiveMesh::Sphere, 8},
                                         {PrimitiveMesh::Cylinder, PrimitiveMeshes::ROUND_SEGMENTS}};

// `count` copies spread over the view in rows, each about 14 pixels across, turned so that three
// of their sides show.
std::vector<MeshInstance> copiesOverTheView(int count, int width, int height) {
    // Picks the grid whose cells come out nearly square. For 1,000 copies in a 540 by 960 view,
    // sqrt(562.5) is 23.7, so 24 columns and 42 rows, with cells about 22.5 by 22.9 pixels. The
    // lower bound of 1 keeps the row division valid when count is 0.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * width / double(height)))));
    const int rows = (count + columns - 1) / columns;
    std::vector<MeshInstance> copies;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % columns) + 0.5f) * static_cast<float>(width) /
                        static_cast<float>(columns);
        const float y =
            (static_cast<float>(i / columns) + 0.5f) * static_cast<float>(height) / static_cast<float>(rows);
        // Each call multiplies on the right, so a vertex is scaled first, then turned about y,
        // then about x, and moved last. In another order the scale would also stretch the offset
        // in pixels.
        Mat4 model = glm::translate(Mat4(1), Vec3(x, y, 0));
        model = glm::rotate(model, 0.6f, Vec3(1, 0, 0));
        model = glm::rotate(model, 0.7f, Vec3(0, 1, 0));
        model = glm::scale(model, Vec3(7.0f));
        MeshInstance copy;
        copy.model = model;
        // The inverse transpose keeps normals perpendicular to their surface under any scale. With
        // the uniform scale of 7 used here it equals the rotation divided by 7.
        copy.normalMatrix = glm::inverseTranspose(glm::mat3(model));
        copy.color = {0.3f + 0.1f * static_cast<float>(i % 5), 0.6f, 0.7f, 1};
        copies.push_back(copy);
    }
    return copies;
}

// The same copies of one shape lit by one sun, in one instanced draw: through the program's loop
// over the lights (range 2 = 0) or its one-sun lighting (1). The time includes the renderer's pixel
// work.
void BM_DrawCopiesOfOneShape(benchmark::State& state) {
    SdlPlatform& platform = window();
    static ShaderVariants programs("mesh", ShaderSources::MESH_VERTEX, ShaderSources::MESH_FRAGMENT,
                                   {"LIT", "TEXTURED", "SPLIT", "ONE_SUN"});
    const CopiedShape shape = COPIED_SHAPES[state.range(0)];
    const GlMesh mesh(PrimitiveMeshes::buildWithSegments(shape.mesh, shape.segments));
    const std::vector<MeshInstance> copies =
        copiesOverTheView(static_cast<int>(state.range(1)), platform.width(), platform.height());
    // The bits follow the order of the names above: 1 is LIT and 8 is ONE_SUN. TEXTURED and SPLIT
    // stay off in both cases, so the two runs differ in their lighting alone.
    GlShader& program = programs.get(1u | (state.range(2) == 1 ? 8u : 0u));
    program.use();
    // One unit is one pixel, with the origin at the bottom left, which is what the copies'
    // positions and scale assume.
    program.set("uViewProjection", glm::ortho(0.0f, static_cast<float>(platform.width()), 0.0f,
                                              static_cast<float>(platform.height()), -100.0f, 100.0f));
    program.set("uAmbientSky", Vec3(0.3f));
    program.set("uAmbientGround", Vec3(0.2f));
    program.set("uLightCount", 1);
    const std::array<Vec4, ShaderSources::MAX_LIGHTS> towards{
        Vec4(glm::normalize(Vec3(0.3f, 0.8f, 0.5f)), 0)};
    const std::array<Vec4, ShaderSources::MAX_LIGHTS> colors{Vec4(0.8f, 0.8f, 0.8f, 0)};
    program.set("uLightVector", towards.data(), ShaderSources::MAX_LIGHTS);
    program.set("uLightColor", colors.data(), ShaderSources::MAX_LIGHTS);
    // OpenGL state outlives a benchmark, and the renderer may have used this context before, so
    // everything the draw relies on is set here. The depth mask matters to the clear as well: with
    // it off, glClear would leave the depth buffer untouched.
    glViewport(0, 0, platform.width(), platform.height());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (auto _ : state) {
        // Without the depth clear, each draw would be tested against the depths that the previous
        // iteration left, and the pixel work would change.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mesh.draw(copies);
        GlRenderer::waitUntilDrawn();
    }
    // Three indices make a triangle, and the count covers every copy, before back faces are
    // culled: 36 indices and 100 copies would give 1,200.
    state.counters["triangles"] = static_cast<double>(mesh.indexCount() / 3 * state.range(1));
}
BENCHMARK(BM_DrawCopiesOfOneShape)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {10, 100, 300, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

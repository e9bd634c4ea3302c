/*
 * Makes the pieces a level is assembled from: three kinds of tile, the finish line, background
 * pillars and the cloud floor, and hands them to a LevelBuilder in setUp. Most are templates:
 * materials are created when the template is made and captured by shared pointer, and the objects
 * are built when it is instantiated. Tiles and finish lines are built under a sleeping root that
 * wakes once its parts and components are in place. Tiles have their top at y = 0 of their own
 * space, and the finish line's heights are measured from that level.
 */
#include "src/app/prefabs/TrackPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/app/prefabs/ThemePrefabs.h"
#include "src/app/prefabs/WallPrefab.h"
#include "src/race/FinishLine.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformElement.h"

#include <string>

namespace lanes {

namespace {

engine::Color hex(const char* text) {
    return engine::Color::fromHex(text).value_or(engine::Color::white());
}

// The shared looks of every tile: one material each, however many tiles the track has.
struct TileMaterials {
    // Until the lane's own material arrives.
    std::shared_ptr<engine::Material> slab =
        engine::Material::create("Tile Slab", engine::ShaderKind::Standard, engine::Color::white());
    std::shared_ptr<engine::Material> rock =
        engine::Material::create("Tile Rock", engine::ShaderKind::Standard, hex("#6B5B4E"));
    std::shared_ptr<engine::Material> rockDark =
        engine::Material::create("Tile Rock Dark", engine::ShaderKind::Standard, hex("#4F433A"));
    std::shared_ptr<engine::Material> kerb =
        engine::Material::create("Tile Kerb", engine::ShaderKind::Standard, hex("#F4EBDC"));
};

// Adds one visible piece as a child, placed and scaled relative to `parent`. It has no collider; a
// tile's solidity comes from the one box that buildTile puts on the root.
engine::MeshRenderer& part(engine::Transform& parent, const std::string& name, engine::PrimitiveMesh mesh,
                           engine::Vec3 position, engine::Vec3 scale,
                           const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.setSharedMaterial(material);
    // Tiles only take the blobs of what stands on them: nothing lies under a tile to take its own.
    renderer.castShadows = false;
    return renderer;
}

// The kind decides the name and the visible parts; the collider and the PlatformElement are the
// same for all three.
enum class TileKind { Ground, End, Single };

// A tile: its first part is the slab that takes the lane material (PlatformElement tints the first
// renderer it finds); the rocky parts below keep their own.
PlatformElement& buildTile(engine::Transform* parent, TileKind kind, const TileMaterials& materials) {
    const float size = TrackPrefabs::TILE_SIZE;
    const float thickness = TrackPrefabs::TILE_THICKNESS;
    const char* name = kind == TileKind::Ground ? "Platform Ground"
                       : kind == TileKind::End  ? "Platform Ground End"
                                                : "Platform Ground Single";
    // Asleep until the end, so that PlatformElement wakes when the slab already exists. Keep the
    // slab the first part in both branches, or the lane material lands on the rock.
    engine::GameObject& root = engine::GameObject::create(name, parent);
    root.setActive(false);
    engine::Transform& tile = root.transform();
    if (kind == TileKind::Single) {
        // A round stage for the start screen's characters.
        part(tile, "Slab", engine::PrimitiveMesh::Cylinder, {0, -thickness / 2, 0},
             {size * 1.1f, thickness / 2, size * 1.1f}, materials.slab);
        // A cylinder is two units tall before scaling, so 0.6 of the thickness gives a height of
        // 1.2. Centred at -1.6, it spans -1.0 to -2.2 thicknesses and meets the slab's bottom
        // exactly.
        part(tile, "Underside", engine::PrimitiveMesh::Cylinder, {0, -thickness * 1.6f, 0},
             {size * 0.8f, thickness * 0.6f, size * 0.8f}, materials.rock);
    } else {
        part(tile, "Slab", engine::PrimitiveMesh::Cube, {0, -thickness / 2, 0}, {size, thickness, size},
             materials.slab);
        // With thickness as the unit, the slab fills 0 to -1 and this block -1 to -2, each
        // narrower than the one above it.
        part(tile, "Underside", engine::PrimitiveMesh::Cube, {0, -thickness * 1.5f, 0},
             {size * 0.75f, thickness, size * 0.75f}, materials.rock);
        // Centred at -2.3 and 0.8 high, it spans -1.9 to -2.7 thicknesses, so its top is sunk 0.1
        // into the underside and no gap shows.
        part(tile, "Root", engine::PrimitiveMesh::Cube, {0, -thickness * 2.3f, 0},
             {size * 0.4f, thickness * 0.8f, size * 0.4f}, materials.rockDark);
        if (kind == TileKind::End) {
            // The kerb rises from the tile's top to 0.15 and is 0.25 deep, its outer face flush
            // with the tile's +z edge. It is only for show: the collider below ends at y = 0.
            part(tile, "Kerb", engine::PrimitiveMesh::Cube, {0, 0.075f, size / 2 - 0.125f},
                 {size, 0.15f, 0.25f}, materials.kerb);
        }
    }
    // The box matches the slab alone, from y = 0 down to one thickness; the rock underneath is not
    // solid.
    auto& ground = root.addComponent<engine::BoxCollider>();
    ground.center = {0, -thickness / 2, 0};
    ground.size = {size, thickness, size};
    auto& element = root.addComponent<PlatformElement>();
    root.setActive(true);
    return element;
}

// The set of materials is created here, outside the lambda, and kept alive by it. Creating it
// inside would give each tile its own four materials. Each call makes a new set, so the three
// kinds do not share theirs.
engine::Template<PlatformElement> tileTemplate(TileKind kind) {
    auto materials = std::make_shared<TileMaterials>();
    return engine::Template<PlatformElement>(
        [kind, materials](engine::Transform* parent) -> PlatformElement& {
            return buildTile(parent, kind, *materials);
        });
}

// Makes an emitter that throws 60 pieces at once, upwards in a cone, and then stops. It does not
// play on waking, so it waits for a call to play.
engine::ParticleSystem& confetti(engine::Transform& parent, const std::string& name, engine::Color color) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    // Emitters shoot along their own +z; this one points up.
    object.transform().setLocalRotation(engine::Rotation::fromEuler({-90, 0, 0}));
    auto& particles = object.addComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = 1;
    particles.rateOverTime = 0;
    particles.bursts = {engine::ParticleBurst{0, 60}};
    // Longer than the emitter's duration of 1, so pieces are still falling after the emitter
    // itself has finished.
    particles.startLifetime = 2.5f;
    particles.startSpeed = 8;
    particles.startSize = 0.15f;
    particles.startColor = color;
    particles.gravityModifier = 0.6f;
    particles.shape = engine::ParticleShape::Cone;
    particles.shapeAngle = 20;
    particles.shapeRadius = 0.3f;
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.material = engine::Material::create(name, engine::ShaderKind::Additive, color);
    return particles;
}

// Builds one finish line about the root's origin and gives FinishLine its renderer, its trigger
// and both emitters while the root sleeps. The band material comes from the template and is shared
// between instances.
FinishLine& buildFinishLine(engine::Transform* parent,
                            const std::shared_ptr<engine::Material>& bandMaterial) {
    engine::GameObject& root = engine::GameObject::create("Finish Line", parent);
    root.setActive(false);

    engine::GameObject& band = engine::GameObject::create("Band", &root.transform());
    // A chequered strip lying on the finish tiles, just above them.
    band.transform().setLocalPosition({0, 0.02f, 0});
    // A quad stands upright by default; the quarter turn about x lays it flat. The lift of 0.02
    // keeps it out of the plane of the tile tops, where the two would flicker.
    band.transform().setLocalRotation(engine::Rotation::fromEuler({90, 0, 0}));
    auto& bandRenderer = band.addComponent<engine::MeshRenderer>();
    bandRenderer.mesh = engine::PrimitiveMesh::Quad;
    bandRenderer.castShadows = false;
    bandRenderer.setSharedMaterial(bandMaterial);

    auto& trigger = root.addComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    // Racers' bodies stand on the tiles; the volume reaches from the tiles' top upwards.
    trigger.center = {0, TrackPrefabs::TILE_SIZE / 2, 0};
    // Centred half a tile up and one tile high, the volume runs from y = 0 to TILE_SIZE and covers
    // one tile's width and length.
    trigger.size = {TrackPrefabs::TILE_SIZE, TrackPrefabs::TILE_SIZE, TrackPrefabs::TILE_SIZE};

    auto& line = root.addComponent<FinishLine>();
    line.meshRenderer = &bandRenderer;
    line.boxCollider = &trigger;
    line.leftParticles = &confetti(root.transform(), "Left Confetti", hex("#FFD166"));
    line.rightParticles = &confetti(root.transform(), "Right Confetti", hex("#EF476F"));
    // Wakes the emitters too, as they are children of the root; with playOnAwake off, no confetti
    // flies yet.
    root.setActive(true);
    return line;
}

} // namespace

// Returns a new material on each call, so whoever needs the same one again must keep it, as setUp
// does in the builder.
std::shared_ptr<engine::Material> TrackPrefabs::platformMaterial() {
    return engine::Material::create("Platform", engine::ShaderKind::Standard, engine::Color::white());
}

engine::Template<PlatformElement> TrackPrefabs::platformGround() {
    return tileTemplate(TileKind::Ground);
}

engine::Template<PlatformElement> TrackPrefabs::platformGroundEnd() {
    return tileTemplate(TileKind::End);
}

engine::Template<PlatformElement> TrackPrefabs::platformGroundSingle() {
    return tileTemplate(TileKind::Single);
}

engine::Template<FinishLine> TrackPrefabs::finishLine() {
    auto bandMaterial =
        engine::Material::create("Finish Band", engine::ShaderKind::Unlit, engine::Color::white());
    bandMaterial->mainTexture = "checker";
    return engine::Template<FinishLine>([bandMaterial](engine::Transform* parent) -> FinishLine& {
        return buildFinishLine(parent, bandMaterial);
    });
}

// The pillar gets no scale or position here; the code that instantiates it sets them. The origin
// is at the cylinder's middle, so a height scale of 5 reaches from 5 below it to 5 above.
engine::Template<engine::Transform> TrackPrefabs::backgroundBuilding() {
    auto stone = engine::Material::create("Pillar Stone", engine::ShaderKind::Standard, hex("#C9BBA7"));
    return engine::Template<engine::Transform>([stone](engine::Transform* parent) -> engine::Transform& {
        engine::GameObject& pillar = engine::GameObject::create("Background Pillar", parent);
        // The cylinder is two units tall about its middle: scaled by h, its top stands h above its base.
        auto& renderer = pillar.addComponent<engine::MeshRenderer>();
        renderer.mesh = engine::PrimitiveMesh::Cylinder;
        renderer.setSharedMaterial(stone);
        // Pillars rise out of the surface or out of the sky below: no surface under them to take a blob.
        renderer.castShadows = false;
        return pillar.transform();
    });
}

// Builds a real object at once, not a template, so each call adds another floor to the scene.
engine::GameObject& TrackPrefabs::floor(engine::Transform* parent) {
    engine::GameObject& floor = engine::GameObject::create("Floor", parent);
    // Far below the tiles, and centred on the same x = 5 and z = 60 as the theme surfaces.
    floor.transform().setLocalPosition({5, -40, 60});
    floor.transform().setLocalScale({40, 1, 40});
    auto& renderer = floor.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::PrimitiveMesh::Plane;
    renderer.castShadows = false;
    renderer.setSharedMaterial(
        engine::Material::create("Cloud Floor", engine::ShaderKind::Unlit, hex("#EEF6FC")));
    // Handed over hidden; it shows only after something activates it.
    floor.setActive(false);
    return floor;
}

// Fills in the builder's prefabs and instantiates none of them. The container and the floor are
// passed on by address, so they must exist beforehand and are not created here. A second call
// would make a fresh set of materials and templates.
void TrackPrefabs::setUp(LevelBuilder& builder, engine::Transform& levelContainer,
                         engine::GameObject& floor) {
    builder.levelContainer = &levelContainer;
    builder.platformGroundTemplate = platformGround();
    builder.platformGroundEndTemplate = platformGroundEnd();
    builder.platformGroundSingleTemplate = platformGroundSingle();
    builder.platformWallTemplate = WallPrefab::platformWall();
    builder.finishLineTemplate = finishLine();
    builder.platformMaterial = platformMaterial();
    builder.backgroundBuildingTemplate = backgroundBuilding();
    // The flying platforms have no entry among these four, since ThemePrefabs::surface gives an
    // empty template for them. They do have a sky in the list below.
    builder.waterTemplate = ThemePrefabs::surface(LevelTheme::WaterLevel);
    builder.swampTemplate = ThemePrefabs::surface(LevelTheme::SwampLevel);
    builder.lavaTemplate = ThemePrefabs::surface(LevelTheme::LavaLevel);
    builder.slimeTemplate = ThemePrefabs::surface(LevelTheme::SlimeLevel);
    builder.floor = &floor;
    builder.skyboxes = ThemePrefabs::skyboxes();
}

} // namespace lanes

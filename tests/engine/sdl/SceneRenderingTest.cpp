/*
 * Draws small scenes and judges the renderer by the pixels that come out. A test sets up a camera,
 * shapes and sometimes lights through the fixture, calls capture to draw the scene as it stands,
 * and compares chosen pixels with the colours it expects. Changes made between two captures show
 * in the second, which is how one test compares a scene before and after. The tests about tiny
 * shapes and roundness use a GlRenderer directly and read its triangle count.
 */
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/sdl/WindowFixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

using namespace engine;
using namespace engine::testing;

namespace {

class SceneRenderingTest : public WindowFixture {};

const Color RED{1, 0, 0, 1};
// The three channels differ and none is zero, so this colour cannot be mistaken for an empty black
// picture or for one with its channels swapped.
const Color BACKGROUND{0.2f, 0.4f, 0.6f, 1};

// Rows and columns of `picture` inside [from, to) that hold a bright pixel.
int brightPixels(const Picture& picture, Vec2 from, Vec2 to) {
    int count = 0;
    // The limits lose their fractions and are not clipped to the picture, so the caller has to
    // keep the rectangle inside it.
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
            count += picture.at(x, y).r > 0.5f ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(SceneRenderingTest, ACameraClearsToItsColourAndDrawsAnUnlitCubeInItsMaterialColour) {
    makeCamera({0, 0, -5}, BACKGROUND);
    makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));

    const Picture picture = capture();
    ASSERT_EQ(picture.width, Screen::width());
    ASSERT_EQ(picture.height, Screen::height());
    EXPECT_TRUE(near(picture.at(middle()), RED));
    // Two opposite corners are sampled, so a clear that covered just part of the window would be
    // noticed.
    EXPECT_TRUE(near(picture.at(5, 5), BACKGROUND));
    EXPECT_TRUE(near(picture.at(Screen::width() - 5, Screen::height() - 5), BACKGROUND));
}

TEST_F(SceneRenderingTest, TheSkyFadesFromTheGroundColourBelowToTheTintAbove) {
    Camera& camera = makeCamera();
    camera.clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::create("Sky", ShaderKind::Skybox);
    sky->setColor("_SkyTint", {0.3f, 0.6f, 1, 1});
    sky->setColor("_GroundColor", {0.5f, 0.3f, 0.1f, 1});
    sky->setFloat("_Exposure", 1);
    RenderSettings::setSkybox(sky);

    const Picture picture = capture();
    // Row 0 is the bottom of a picture, so the height less 2 is near its top. The tolerance is
    // wider than usual because the sky is still fading at these rows and has not quite reached its
    // end colours.
    EXPECT_TRUE(near(picture.at(270, Screen::height() - 2), {0.3f, 0.6f, 1, 1}, 0.08f));
    EXPECT_TRUE(near(picture.at(270, 1), {0.5f, 0.3f, 0.1f, 1}, 0.08f));
}

TEST_F(SceneRenderingTest, StandardMaterialsAreLitByHowSquarelyTheLightMeetsThem) {
    makeCamera();
    makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("White", ShaderKind::Standard, Color::white()));
    GameObject& sun = GameObject::create("Sun");
    Light& light = sun.addComponent<Light>();

    // Shining along +z, straight onto the face the camera sees.
    sun.transform().setRotation(Rotation::identity());
    // The camera looks along +z, so the face it sees points to -z, straight against this light.
    const float facing = capture().at(middle()).r;
    // Shining back towards the camera: that face only gets the ambient light.
    sun.transform().setRotation(Rotation::fromEuler({0, 180, 0}));
    const float away = capture().at(middle()).r;

    EXPECT_GT(facing, 0.95f);
    // A light from behind must add nothing: a negative cosine that was not cut off at 0 would pull
    // the face below the ambient level.
    EXPECT_NEAR(away, RenderSettings::ambientLight().r, 0.03f);
    (void)light;
}

TEST_F(SceneRenderingTest, EachFaceOfATurnedCubeTakesTheLightOfItsOwnNormal) {
    makeCamera({0, 0, -5}, Color::black());
    MeshRenderer& cube = makeMesh(PrimitiveMesh::Cube, {0, 0, 0},
                                  Material::create("White", ShaderKind::Standard, Color::white()));
    const Quat turn = Rotation::fromEuler({30, 40, 10});
    cube.transform().setRotation(turn);
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setRotation(Rotation::fromEuler({20, 60, 0}));
    Light& light = sun.addComponent<Light>();
    // A lower intensity leaves more room below 1, where channels are cut off and differently lit
    // faces would look alike.
    light.intensity = 0.5f;

    // The shades the three faces turned to the camera should have.
    std::vector<float> expected;
    for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
        for (const float side : {1.0f, -1.0f}) {
            const Vec3 normal = turn * (axis * side);
            // The cube sits at the origin, so the camera's position is also the direction towards
            // it. Of two opposite faces at most one can pass, which is why three shades are
            // expected.
            if (glm::dot(normal, Vec3(0, 0, -5)) > 0) {
                // The light travels along forward, so the cosine is taken with its opposite. A
                // face turned away from the sun gets 0 and keeps the ambient light alone.
                const float sunlit = std::max(glm::dot(normal, -sun.transform().forward()), 0.0f);
                expected.push_back(RenderSettings::ambientLight().r + light.intensity * sunlit);
            }
        }
    }
    ASSERT_EQ(expected.size(), 3u);

    // The three commonest shades of the picture are the faces'.
    const Picture picture = capture();
    std::map<int, int> shades;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int shade = static_cast<int>(std::lround(picture.at(x, y).r * 255));
            // Shade 0 is the black background, which would otherwise be the commonest shade or
            // close to it.
            if (shade > 0) {
                ++shades[shade];
            }
        }
    }
    // The map is ordered by shade, so its pairs are copied to a vector that can be ordered by
    // count. Shades from blended edge pixels are rare and end up behind the three faces.
    std::vector<std::pair<int, int>> byCount(shades.begin(), shades.end());
    std::sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.second > b.second; });
    ASSERT_GE(byCount.size(), 3u);
    std::vector<float> found;
    for (std::size_t i = 0; i < 3; ++i) {
        found.push_back(static_cast<float>(byCount[i].first) / 255.0f);
    }
    // Nothing tells which shade belongs to which face, so both lists are put in order of
    // brightness and compared place by place.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The margin is two and a half steps of an 8-bit channel, about 0.01.
        EXPECT_NEAR(found[i], expected[i], 2.5f / 255) << "face " << i;
    }
}

TEST_F(SceneRenderingTest, EveryCubeOfARowShowsInItsPlaceAsTheRowGrows) {
    makeCamera({0, 0, -30}, BACKGROUND);
    const auto red = Material::create("Red", ShaderKind::Unlit, RED);
    // Red runs along the picture's middle row, one per cube seen.
    const auto cubesSeen = [] {
        const Picture picture = capture();
        const int row = picture.height / 2;
        int runs = 0;
        bool inside = false;
        for (int x = 0; x < picture.width; ++x) {
            const bool isRed = near(picture.at(x, row), RED);
            // A run is counted at its first red pixel only. For background, red, red, background,
            // red the count goes 0, 1, 1, 1, 2.
            runs += isRed && !inside ? 1 : 0;
            inside = isRed;
        }
        return runs;
    };
    for (int i = 0; i < 3; ++i) {
        // The cubes stand at x = -2, 0 and 2. Each is one unit wide, so a unit of background
        // separates neighbours and their runs do not merge.
        makeMesh(PrimitiveMesh::Cube, {static_cast<float>(i) * 2 - 2, 0, 0}, red);
    }
    EXPECT_EQ(cubesSeen(), 3);
    for (int i = 0; i < 4; ++i) {
        // The first two go to x = -7 and -5, and the last two get 8 added and go to 5 and 7, so
        // the new cubes surround the old three. The renderer has already drawn three by then, so
        // whatever it keeps between frames must take in the additions.
        makeMesh(PrimitiveMesh::Cube, {static_cast<float>(i) * 2 - 7 + (i >= 2 ? 8 : 0), 0, 0}, red);
    }
    EXPECT_EQ(cubesSeen(), 7);
}

TEST_F(SceneRenderingTest, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
    makeCamera();
    makeMesh(PrimitiveMesh::Cube, {0, 0, 1}, Material::create("Red", ShaderKind::Unlit, RED));
    // The quad faces -z, towards the camera, in front of the cube.
    makeMesh(PrimitiveMesh::Quad, {0, 0, -1},
             Material::create("Veil", ShaderKind::Transparent, {1, 1, 1, 0.5f}));

    // Half white over red leaves red at 1 and lifts green and blue to 0.5 * 1 + 0.5 * 0 = 0.5. If
    // the quad hid the cube, or were drawn before it, the red would not come through in this way.
    EXPECT_TRUE(near(capture().at(middle()), {1, 0.5f, 0.5f, 1}, 0.05f));
}

TEST_F(SceneRenderingTest, QuadsAreOneSidedAndSeenFromTheirFront) {
    makeCamera();
    MeshRenderer& quad =
        makeMesh(PrimitiveMesh::Quad, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));
    EXPECT_TRUE(near(capture().at(middle()), RED));
    // Half a turn shows the camera the quad's back, which must leave the background as it was.
    quad.transform().setRotation(Rotation::fromEuler({0, 180, 0}));
    EXPECT_TRUE(near(capture().at(middle()), Color::black()));
}

TEST_F(SceneRenderingTest, ParticlesAreRoundDotsFacingTheCamera) {
    makeCamera();
    GameObject& object = GameObject::create("Sparks");
    ParticleSystem& sparks = object.addComponent<ParticleSystem>();
    sparks.material = Material::create("Spark", ShaderKind::Additive, RED);
    // With no speed, no spawn radius and no steady rate, the one particle emitted below stays at
    // the object's position, in the middle of the view.
    sparks.startSpeed = 0;
    sparks.startSize = 2;
    sparks.rateOverTime = 0;
    sparks.shapeRadius = 0;
    sparks.emit(1);

    const Picture picture = capture();
    // The dot of two units seen from five units away: its middle is lit, the corners of its square are not.
    EXPECT_TRUE(near(picture.at(middle()), RED));
    // These are the pixels of one unit at distance 5 in a view of 60 degrees, which is also the
    // radius of the dot. A point 0.9 of it along both axes is about 1.27 radii from the middle:
    // outside the circle but still inside its square.
    const float halfPixels = static_cast<float>(Screen::height()) / 2 / (5 * std::tan(glm::radians(30.0f)));
    EXPECT_TRUE(near(picture.at(middle() + Vec2(halfPixels * 0.9f, halfPixels * 0.9f)), Color::black()));
}

TEST_F(SceneRenderingTest, ThreeDimensionalTextFacesTheCameraAndReadsTheRightWayRoundFromAnySide) {
    makeCamera();
    GameObject& object = GameObject::create("Name");
    TextMesh& text = object.addComponent<TextMesh>();
    text.text.assign(1, 'L');
    text.fontSize = 64;
    text.characterSize = 0.3f; // two units tall
    text.color = Color::white();

    // Seen from its back, from its front, and edge on.
    for (float turn : {0.0f, 180.0f, 90.0f}) {
        // At 90 degrees, text fixed to its object would be seen edge on and cover next to no
        // pixels, so that turn passes only if the text follows the camera.
        object.transform().setRotation(Rotation::fromEuler({0, turn, 0}));
        const Picture picture = capture();
        const Vec2 c = middle();
        const float reach = 200;
        // Left and right are equal areas on either side of the middle, each 200 by 400 pixels, so
        // their counts can be compared directly.
        const int left = brightPixels(picture, c - Vec2(reach, reach), c + Vec2(0, reach));
        const int right = brightPixels(picture, c - Vec2(0, reach), c + Vec2(reach, reach));
        EXPECT_GT(left, 1000) << "turned " << turn;
        // The L's upright stroke stands on the left: a mirrored text would put it on the right.
        EXPECT_GT(left, right * 2) << "turned " << turn << ": left " << left << ", right " << right;
    }
}

TEST_F(SceneRenderingTest, ACameraDrawsIntoARenderTextureThatARawImageShows) {
    makeCamera();
    auto texture = RenderTexture::create(64, 64);
    GameObject& portraitObject = GameObject::create("Portrait Camera");
    Camera& portrait = portraitObject.addComponent<Camera>();
    portrait.clearFlags = CameraClearFlags::SolidColor;
    portrait.backgroundColor = {1, 1, 0, 1};
    // With a target set, this camera's yellow must end up in the texture and not in the window.
    portrait.targetTexture = texture;

    RectTransform& root = RectTransform::create("Canvas", nullptr);
    root.gameObject().addComponent<Canvas>();
    RectTransform& rect = RectTransform::create("Portrait", &root);
    rect.setSizeDelta({100, 100});
    RawImage& image = rect.gameObject().addComponent<RawImage>();
    // The image refers to the texture by name, not by pointer.
    image.texture = texture->name();
    tick();

    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(middle()), {1, 1, 0, 1}));
    // The image is 100 wide and centred, so it ends 50 pixels from the middle. At 60 the main
    // camera's black has to show, which it would not if the second camera had cleared the window
    // too.
    EXPECT_TRUE(near(picture.at(middle() + Vec2(60, 0)), Color::black()));
}

TEST_F(SceneRenderingTest, ShapesAreDrawnWhileActiveAndEnabledAndGoneOnceDestroyed) {
    makeCamera({0, 0, -5}, BACKGROUND);
    MeshRenderer& cube =
        makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));
    tick();
    EXPECT_TRUE(near(capture().at(middle()), RED));

    cube.gameObject().setActive(false);
    EXPECT_TRUE(near(capture().at(middle()), BACKGROUND)) << "an inactive object is not drawn";
    cube.gameObject().setActive(true);
    // The object is active again before its renderer is disabled, so this flag alone can hide the
    // cube.
    cube.setEnabled(false);
    EXPECT_TRUE(near(capture().at(middle()), BACKGROUND)) << "a disabled renderer is not drawn";
    cube.setEnabled(true);
    EXPECT_TRUE(near(capture().at(middle()), RED));

    Destroy(&cube.gameObject());
    // Captured before the next tick on purpose: destruction is still pending here, yet the cube
    // must already be gone from the picture. After the tick the cube reference must no longer be
    // used.
    EXPECT_TRUE(near(capture().at(middle()), BACKGROUND)) << "an object being destroyed is not drawn";
    tick();
    EXPECT_TRUE(near(capture().at(middle()), BACKGROUND));
}

TEST_F(SceneRenderingTest, AShapeWhoseCentreIsOutOfViewStillShowsThePartInView) {
    makeCamera({0, 0, -5}, BACKGROUND);
    // A wide floor whose centre lies far to the right of the view; its left end reaches the middle.
    GameObject& floor =
        makeMesh(PrimitiveMesh::Cube, {20, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED))
            .gameObject();
    // The floor runs from 20 - 20.25 = -0.25 to 40.25, so it just covers the middle of the view. A
    // visibility test on the centre alone would drop it, and so would one that ignored the scale.
    floor.transform().setLocalScale({40.5f, 1, 1});
    // And one behind the camera, which must not show.
    makeMesh(PrimitiveMesh::Sphere, {0, 0, -8}, Material::create("Blue", ShaderKind::Unlit, {0, 0, 1, 1}));

    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(middle()), RED));
    EXPECT_TRUE(near(picture.at(Screen::width() - 3, Screen::height() / 2), RED));
    EXPECT_TRUE(near(picture.at(5, Screen::height() / 2), BACKGROUND));
}

TEST_F(SceneRenderingTest, TheSkyShowsOnlyWhereNoShapeCoversIt) {
    Camera& camera = makeCamera();
    camera.clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::create("Sky", ShaderKind::Skybox);
    sky->setColor("_SkyTint", {0.3f, 0.6f, 1, 1});
    // Ground and tint are the same, so the sky is one flat colour and the sampled pixel's height
    // does not matter.
    sky->setColor("_GroundColor", {0.3f, 0.6f, 1, 1});
    RenderSettings::setSkybox(sky);
    makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));

    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(middle()), RED));
    EXPECT_TRUE(near(picture.at(5, 5), {0.3f, 0.6f, 1, 1}, 0.05f));
}

// Each material draws through a program made for what it uses; each must still look as it should.
TEST_F(SceneRenderingTest, TexturedAndSplitColourMaterialsShowTheirPictureAndTheirGreyTop) {
    makeCamera();
    auto checker = Material::create("Checker", ShaderKind::Unlit, RED);
    checker->mainTexture = "checker";
    checker->mainTextureScale = {4, 4};
    // At 0.6 wide the two cubes cover x from -1 to -0.4 and from 0.4 to 1, so neither hides the
    // other.
    makeMesh(PrimitiveMesh::Cube, {-0.7f, 0, 0}, checker).transform().setLocalScale(Vec3(0.6f));
    auto split = Material::create("Split", ShaderKind::SplitColor, RED);
    split->setFloat("_SplitColorY", 0.5f);
    makeMesh(PrimitiveMesh::Cube, {0.7f, 0, 0}, split).transform().setLocalScale(Vec3(0.6f));

    const Picture picture = capture();
    const Vec2 left = middle() - Vec2(static_cast<float>(picture.width) / 7.0f, 0);
    int light = 0;
    int dark = 0;
    // A grid of 21 by 21 samples is counted, because the place of a single square on the face
    // depends on the view. More than 20 of the 441 must be red and more than 20 dark.
    for (int dy = -30; dy <= 30; dy += 3) {
        for (int dx = -30; dx <= 30; dx += 3) {
            const Color seen = picture.at(left + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
            light += seen.r > 0.7f && seen.g < 0.2f ? 1 : 0;
            dark += seen.r < 0.2f ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20) << "no red squares of the checker";
    EXPECT_GT(dark, 20) << "no dark squares of the checker";

    const Vec2 right = middle() + Vec2(static_cast<float>(picture.width) / 7.0f, 0);
    EXPECT_TRUE(near(picture.at(right - Vec2(0, 25)), RED)) << "the lower half keeps its colour";
    // 0.299 is the usual weight of red in a grey value, so pure red turns into this grey.
    EXPECT_TRUE(near(picture.at(right + Vec2(0, 25)), {0.299f, 0.299f, 0.299f, 1}))
        << "the upper half is grey";
}

TEST_F(SceneRenderingTest, AnObjectOnATileDarkensTheTileRoundItsFootWithinTheShadowDistanceOnly) {
    Camera& camera = makeCamera({0, 4, -4});
    // Tilted 45 degrees down from (0, 4, -4), the camera looks straight at the origin, about 5.7
    // units away.
    camera.transform().setRotation(Rotation::fromEuler({45, 0, 0}));
    MeshRenderer& tile = makeMesh(PrimitiveMesh::Cube, {0, -0.5f, 0},
                                  Material::create("Tile", ShaderKind::Unlit, Color::white()));
    tile.transform().setLocalScale({4, 1, 4});
    // A box standing on the tile's middle: its blob spreads round its foot.
    makeMesh(PrimitiveMesh::Cube, {0, 0.5f, 0}, Material::create("Box", ShaderKind::Unlit, RED));
    // On the tile just in front of the box's foot, inside the blob.
    const Vec2 besideTheFoot = Vec2(camera.worldToScreenPoint({0, 0, -0.55f}));

    // The tile is unlit white, so its green would be 1 without a blob. The red box has no green,
    // so the second capture also proves that the pixel lies on the tile and not on the box.
    const float inReach = capture().at(besideTheFoot).g;
    // A distance of 2 ends well short of the tile, so the blob must vanish though nothing in the
    // scene has moved.
    RenderSettings::setShadowDistance(2);
    const float outOfReach = capture().at(besideTheFoot).g;

    EXPECT_LT(inReach, 0.9f) << "no shadow beside the box's foot";
    EXPECT_GT(outOfReach, 0.97f) << "a shadow beyond the shadow distance";
}

TEST_F(SceneRenderingTest, FarShapesUnderTheSameParentCastNoBlobsAndKeepTheNearOnesApart) {
    Camera& camera = makeCamera({0, 4, -4});
    camera.transform().setRotation(Rotation::fromEuler({25, 0, 0}));
    // The near boxes are about 5.5 units from the camera and the far ones more than 29, so the
    // limit falls between the two groups.
    RenderSettings::setShadowDistance(7);
    MeshRenderer& tile = makeMesh(PrimitiveMesh::Cube, {0, -0.5f, 0},
                                  Material::create("Tile", ShaderKind::Unlit, Color::white()));
    tile.transform().setLocalScale({4, 1, 4});
    MeshRenderer& farFloor = makeMesh(PrimitiveMesh::Cube, {0, -0.5f, 40},
                                      Material::create("Far floor", ShaderKind::Unlit, Color::white()));
    farFloor.transform().setLocalScale({40, 1, 40});
    // One crowd: two boxes side by side near the camera, which together would fit one blob, and
    // many on the far floor, beyond the shadow distance.
    Transform& crowd = GameObject::create("Crowd").transform();
    const std::shared_ptr<Material> red = Material::create("Box", ShaderKind::Unlit, RED);
    for (float x : {-1.2f, 1.2f}) {
        // The crowd stands at the origin unturned and unscaled, so the boxes keep their places
        // under it.
        makeMesh(PrimitiveMesh::Cube, {x, 0.5f, 0}, red).transform().setParent(&crowd);
    }
    for (int i = 0; i < 100; ++i) {
        // Ten columns three units apart by ten rows: box 37 has column 7 and row 3 and stands at x
        // = 7.5, z = 34. The whole grid lies on the far floor, which reaches from z = 20 to 60.
        const Vec3 at{static_cast<float>(i % 10) * 3 - 13.5f, 0.5f, 25 + static_cast<float>(i / 10) * 3};
        makeMesh(PrimitiveMesh::Cube, at, red).transform().setParent(&crowd);
    }

    const Picture picture = capture();
    EXPECT_LT(picture.at(Vec2(camera.worldToScreenPoint({1.2f, 0, -0.55f}))).g, 0.9f)
        << "a near box lost its blob";
    // The origin lies midway in the 1.4 units between the two boxes. One blob fitted round both
    // would be dark there, while two separate ones leave it white.
    EXPECT_GT(picture.at(Vec2(camera.worldToScreenPoint({0, 0, 0}))).g, 0.97f)
        << "the two near boxes were taken for one object";
    // Box 5 stands at x = 1.5, z = 25, so this point is 0.1 in front of its foot, where a blob
    // would show.
    EXPECT_GT(picture.at(Vec2(camera.worldToScreenPoint({1.5f, 0, 24.4f}))).g, 0.97f)
        << "a far box has a blob";
}

TEST_F(SceneRenderingTest, OneSunLightsShapesAsTheProgramsLoopOverTheLightsDoes) {
    makeCamera({0, 0, -6});
    const auto orange = Material::create("Orange", ShaderKind::Standard, {1, 0.6f, 0.2f, 1});
    makeMesh(PrimitiveMesh::Sphere, {-1.2f, 0.8f, 0}, orange).transform().setLocalScale({1.4f, 1.4f, 1.4f});
    MeshRenderer& capsule = makeMesh(PrimitiveMesh::Capsule, {1.2f, 0.5f, 0}, orange);
    capsule.transform().setRotation(Rotation::fromEuler({0, 0, 40}));
    // Mirrored and squashed: its normals must still face out.
    MeshRenderer& box = makeMesh(PrimitiveMesh::Cube, {0, -1.3f, 0}, orange);
    // The negative scale reverses the turn of the triangles on screen, and the uneven one bends
    // normals that are merely multiplied by the matrix, so this box tests both at once.
    box.transform().setLocalScale({-1.5f, 0.6f, 1});
    box.transform().setRotation(Rotation::fromEuler({25, 35, 0}));
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setRotation(Rotation::fromEuler({40, -30, 0}));
    sun.addComponent<Light>().color = {1, 0.95f, 0.9f, 1};

    const Picture oneSun = capture();
    // A lamp that gives no light makes the frame's lights two, drawn through the loop.
    GameObject& lamp = GameObject::create("Lamp");
    lamp.transform().setPosition({0, 0, -3});
    Light& dark = lamp.addComponent<Light>();
    dark.type = LightType::Point;
    // With no intensity the lamp adds nothing, so any change in the picture comes from the way the
    // light is computed.
    dark.intensity = 0;
    const Picture loop = capture();

    ASSERT_EQ(oneSun.rgba.size(), loop.rgba.size());
    int apart = 0;
    for (std::size_t i = 0; i < oneSun.rgba.size(); ++i) {
        // A difference of one step is allowed, since two ways of computing the same light may
        // round differently. Anything larger counts, in any channel.
        apart += std::abs(oneSun.rgba[i] - loop.rgba[i]) > 1 ? 1 : 0;
    }
    EXPECT_EQ(apart, 0);
    // The shapes show many shades of their colour, so the pictures compare the lighting.
    std::set<std::uint8_t> shades;
    // Steps of four visit the red bytes alone, and zeros are left out as background. Two empty or
    // flatly coloured pictures would also be equal, so the comparison above means something only
    // if many shades occur.
    for (std::size_t i = 0; i < oneSun.rgba.size(); i += 4) {
        if (oneSun.rgba[i] > 0) {
            shades.insert(oneSun.rgba[i]);
        }
    }
    EXPECT_GT(shades.size(), 40u);
}

namespace {

// A shape alone in the view of a camera at the origin looking along +z, and whether it is drawn.
// The window is 960 pixels tall and the camera's view 60 degrees, so one unit ten units away
// spans 83 pixels.
struct SmallShapeCase {
    const char* name;
    PrimitiveMesh mesh;
    // Scales the mesh's own box, so for a sphere, which is one unit across, this is the diameter.
    Vec3 scale;
    float distance;
    // Sets the alpha of the colour to 0.5. The shader kind stays Unlit, so the alpha alone must
    // make the shape count as see-through.
    bool seeThrough;
    bool drawn;
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SmallShapeTest : public SceneRenderingTest, public ::testing::WithParamInterface<SmallShapeCase> {};

} // namespace

TEST_P(SmallShapeTest, ASolidShapeUnderAPixelAcrossIsNotDrawn) {
    const SmallShapeCase& c = GetParam();
    makeCamera({0, 0, 0}, BACKGROUND);
    const Color colour = c.seeThrough ? Color{1, 0, 0, 0.5f} : RED;
    makeMesh(c.mesh, {0, 0, c.distance}, Material::create("Red", ShaderKind::Unlit, colour))
        .transform()
        .setLocalScale(c.scale);

    // A renderer of the test's own is used because the triangle count is read from it after the
    // frame.
    GlRenderer renderer;
    renderer.render(Screen::width(), Screen::height());
    // Only zero or not zero is compared, since the number of triangles depends on the mesh and its
    // detail.
    EXPECT_EQ(renderer.lastTriangles() > 0, c.drawn);
}

// A length covers about 831 * length / distance pixels, as 480 / tan(30 degrees) is 831. The near
// balls give 831 * 0.01 / 5 = 1.7 and 0.8. A cube is measured across its corners, 1.73 times its
// side: 0.005 gives 1.4 and is drawn, 0.003 gives 0.9 and is not. The rod is one unit long and
// covers 17 pixels at distance 50.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallShapeTest,
    ::testing::Values(
        // A ball 1.7 and 0.8 pixels across, near and far.
        SmallShapeCase{"NearBallOfTwoPixels", PrimitiveMesh::Sphere, Vec3(0.01f), 5, false, true},
        SmallShapeCase{"NearBallUnderAPixel", PrimitiveMesh::Sphere, Vec3(0.005f), 5, false, false},
        SmallShapeCase{"FarBallOfTwoPixels", PrimitiveMesh::Sphere, Vec3(0.1f), 50, false, true},
        SmallShapeCase{"FarBallUnderAPixel", PrimitiveMesh::Sphere, Vec3(0.1f), 100, false, false},
        // A cube's and a capsule's ball round them is wider than they are: 1.4 and 1.5 pixels.
        SmallShapeCase{"CubeWhoseCornersReachAPixel", PrimitiveMesh::Cube, Vec3(0.005f), 5, false, true},
        SmallShapeCase{"CubeUnderAPixel", PrimitiveMesh::Cube, Vec3(0.003f), 5, false, false},
        SmallShapeCase{"CapsuleOfOnePixelAndAHalf", PrimitiveMesh::Capsule, Vec3(0.004f), 5, false, true},
        // A thin rod is measured by its length.
        SmallShapeCase{"ThinLongRod", PrimitiveMesh::Cube, Vec3(0.001f, 1, 0.001f), 50, false, true},
        // See-through shapes (glows, faded parts) are drawn at any size.
        SmallShapeCase{"SeeThroughBallUnderAPixel", PrimitiveMesh::Sphere, Vec3(0.005f), 5, true, true}),
    [](const ::testing::TestParamInfo<SmallShapeCase>& param) { return std::string(param.param.name); });

TEST_F(SceneRenderingTest, ATallPillarIsCutIntoAsManyPiecesRoundAsAShortOneOfItsWidth) {
    makeCamera({0, 0, 0}, BACKGROUND);
    const auto stone = Material::create("Stone", ShaderKind::Unlit, RED);
    MeshRenderer& pillar = makeMesh(PrimitiveMesh::Cylinder, {0, 0, 20}, stone);
    GlRenderer renderer;
    // The count belongs to the latest frame, so it is read right after drawing, before another
    // scale replaces it.
    const auto trianglesAtScale = [&](Vec3 scale) {
        pillar.transform().setLocalScale(scale);
        renderer.render(Screen::width(), Screen::height());
        return renderer.lastTriangles();
    };
    // At 20 units away the stub is about 21 pixels wide. The tall pillar has that same width but
    // is 60 units high, so choosing the segments by overall size would give it more triangles than
    // its outline needs. Equal counts show that only the width decides.
    const long stub = trianglesAtScale({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(trianglesAtScale({0.5f, 30, 0.5f}), stub);
    // Wider, it is rounder.
    EXPECT_GT(trianglesAtScale({8, 0.5f, 8}), stub);
}

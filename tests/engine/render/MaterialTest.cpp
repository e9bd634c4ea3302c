/*
 * Checks who shares a material and who has a copy. Renderers given the same material point at one
 * object until one of them asks for its own through material() or materials(), which puts copies
 * in that renderer's slots and leaves the others alone. The remaining tests cover copying a
 * material directly and the main colour, which can be reached both by its own accessor and by
 * name.
 */
#include "engine/render/Material.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class MaterialSharing : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::reset(); }
    void TearDown() override { SceneManager::reset(); }

    // Goes through the shared setter, so renderers made with the same pointer start out sharing
    // it.
    static MeshRenderer& tileWith(const std::shared_ptr<Material>& material) {
        auto& renderer = GameObject::create("Tile").addComponent<MeshRenderer>();
        renderer.setSharedMaterial(material);
        return renderer;
    }
};

TEST_F(MaterialSharing, ACopyKeepsEveryValueAndChangesIndependently) {
    auto original = Material::create("Platform", ShaderKind::Standard, Color::red());
    original->setFloat("_SplitColorY", 0.25f);
    original->setColor("_GroundColor", Color::green());
    original->mainTextureScale = {2, 3};

    // Colours, floats and texture settings are all compared, since a copy that left out one kind
    // would otherwise go unnoticed.
    auto copy = original->copy();
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_EQ(copy->getFloat("_SplitColorY"), 0.25f);
    EXPECT_EQ(copy->getColor("_GroundColor"), Color::green());
    EXPECT_EQ(copy->mainTextureScale, Vec2(2, 3));

    copy->setColor(Color::blue());
    copy->setFloat("_SplitColorY", 0.75f);
    copy->mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(original->color(), Color::red());
    EXPECT_EQ(original->getFloat("_SplitColorY"), 0.25f);
    EXPECT_EQ(original->mainTextureOffset, Vec2(0, 0));
    // Reading a name that was never set gives 0, so only hasFloat tells a missing value from a
    // stored zero.
    EXPECT_FALSE(original->hasFloat("_Missing"));
    EXPECT_EQ(original->getFloat("_Missing"), 0.0f);
}

TEST_F(MaterialSharing, ARendererCopiesASharedMaterialOnceWhenItAsksForItsOwn) {
    auto lane = Material::create("Lane", ShaderKind::Standard, Color::green());
    MeshRenderer& first = tileWith(lane);
    MeshRenderer& second = tileWith(lane);

    // The first call makes the copy and installs it in the renderer, which is why sharedMaterial()
    // returns the copy afterwards and a second call makes no other.
    auto own = first.material();
    own->setColor(Color::red());

    EXPECT_NE(own, lane);
    EXPECT_EQ(first.material(), own);
    EXPECT_EQ(first.sharedMaterial(), own);
    EXPECT_EQ(second.sharedMaterial(), lane);
    EXPECT_EQ(lane->color(), Color::green());

    // Setting a material ends the ownership of the earlier copy, so the next material() call must
    // copy lane afresh instead of handing back the red one.
    first.setSharedMaterial(lane);
    EXPECT_NE(first.material(), own) << "a material set again from outside is shared again";
}

TEST_F(MaterialSharing, MaterialsReadChangedAndWrittenBackTouchOnlyThatRenderer) {
    auto body = Material::create("Body");
    auto top = Material::create("Top");
    MeshRenderer& cylinder = tileWith(body);
    // Replaces the single slot from tileWith with two, body at index 0 and top at index 1.
    cylinder.setSharedMaterials({body, top});
    MeshRenderer& other = tileWith(body);

    auto materials = cylinder.materials();
    materials[1]->setColor(Color::yellow());
    // Writing the copies back must keep them marked as the renderer's own. If they counted as
    // shared again, the materials() call below would return new pointers and the comparison would
    // fail.
    cylinder.setMaterials(materials);

    EXPECT_EQ(cylinder.sharedMaterials()[1]->color(), Color::yellow());
    EXPECT_EQ(top->color(), Color::white());
    EXPECT_EQ(other.sharedMaterial(), body);
    EXPECT_EQ(cylinder.materials(), materials) << "its own copies are not copied again";
}

TEST(MaterialColour, TheMainColourAndItsNamedEntryStayInStepHoweverEitherIsSet) {
    Material material("Tile", ShaderKind::Standard, Color::red());
    EXPECT_EQ(material.getColor(Material::COLOR), Color::red());
    EXPECT_TRUE(material.hasColor(Material::COLOR));

    // The literal is spelled out here and the constant used above, so both must name the same
    // entry.
    material.setColor("_Color", Color::green());
    EXPECT_EQ(material.color(), Color::green()) << "set by name, read as the main colour";

    material.setColor(Color::blue());
    EXPECT_EQ(material.getColor("_Color"), Color::blue()) << "set as the main colour, read by name";
    // The map of named colours has to hold the new value too, for code that walks it instead of
    // asking by name.
    EXPECT_EQ(material.colors().at("_Color"), Color::blue());

    material.setColor("_GroundColor", Color::yellow());
    EXPECT_EQ(material.color(), Color::blue()) << "another named colour leaves the main one alone";

    const std::shared_ptr<Material> copy = material.copy();
    copy->setColor("_Color", Color::red());
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_EQ(material.color(), Color::blue()) << "a copy's main colour is its own";
    // A material made without arguments is white.
    EXPECT_EQ(Material().color(), Color::white());
}

} // namespace
} // namespace engine::test

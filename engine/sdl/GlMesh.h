#pragma once

#include "engine/math/Color.h"
#include "engine/sdl/PrimitiveMeshes.h"

#include <glm/mat3x3.hpp>
#include <vector>

namespace engine {

// What differs between copies of a mesh drawn in one call: placement, colour, texture placement
// and the split height of split-colour materials.
struct MeshInstance {
    Mat4 model{1};
    glm::mat3 normalMatrix{1};
    Color color = Color::white();
    // Texture scale (x, y) and offset (z, w).
    Vec4 uvTransform{1, 1, 0, 0};
    // Split height (0..1 of the shape's height) and whether the material splits (0 or 1).
    Vec2 split{0, 0};
};

// A mesh uploaded once to the GPU and drawn as any number of copies in one call. Attribute 0 is
// the position, 1 the normal, 2 the texture point; 3 to 12 carry a MeshInstance. Needs a current
// GL context for its whole life.
class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Draws one copy of every triangle per instance with the program and state in use.
    void draw(const std::vector<MeshInstance>& instances) const;
    int indexCount() const { return count; }

private:
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned instanceBuffer = 0;
    int count = 0;
};

} // namespace engine

#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// The built-in shapes, each about the origin and one unit across (the plane is 10 by 10 and lies
// flat facing up; the quad is upright facing -z; cylinder and capsule are two units tall).
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// Draws a mesh with its materials: a built-in shape, or the named model when `model` is set.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() { DrawList<MeshRenderer>::add(this); }
    ~MeshRenderer() override { DrawList<MeshRenderer>::remove(this); }
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    // Name of a model; when set it is drawn instead of `mesh`.
    std::string model;
};

} // namespace engine

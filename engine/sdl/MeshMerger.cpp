/*
 * Writes the corners of many copies of a mesh into one array and builds the index list that goes
 * with it. Both functions lay the copies out one after the other with the same stride, so they
 * must be given the same mesh and number of copies.
 */
#include "engine/sdl/MeshMerger.h"

#include <glm/geometric.hpp>

namespace engine {

void MeshMerger::placeCopies(const MeshData& mesh, const std::vector<MeshInstance>& instances,
                             std::vector<MergedVertex>& into) {
    into.resize(mesh.vertices.size() * instances.size());
    MergedVertex* out = into.data();
    for (const MeshInstance& instance : instances) {
        const Vec2 uvScale{instance.uvTransform.x, instance.uvTransform.y};
        const Vec2 uvOffset{instance.uvTransform.z, instance.uvTransform.w};
        for (const MeshVertex& vertex : mesh.vertices) {
            out->position = Vec3(instance.model * Vec4(vertex.position, 1));
            // The normal matrix may scale, so the length is restored here.
            out->normal = glm::normalize(instance.normalMatrix * vertex.normal);
            out->uv = vertex.uv * uvScale + uvOffset;
            out->color = instance.color;
            out->split = Vec3(vertex.position.y, instance.split);
            ++out;
        }
    }
}

void MeshMerger::repeatIndices(const MeshData& mesh, std::size_t copies, std::vector<std::uint32_t>& into) {
    into.resize(mesh.indices.size() * copies);
    const auto stride = static_cast<std::uint32_t>(mesh.vertices.size());
    std::uint32_t* out = into.data();
    for (std::size_t copy = 0; copy < copies; ++copy) {
        // With 24 vertices a mesh, copy 2 starts at corner 48 and its index 5 becomes 53.
        const std::uint32_t first = static_cast<std::uint32_t>(copy) * stride;
        for (std::uint32_t index : mesh.indices) {
            *out++ = first + index;
        }
    }
}

bool MeshMerger::pays(std::size_t vertexCount, std::size_t copies) {
    // A single copy has nothing to be merged with; a mesh of exactly 300 vertices still qualifies.
    return copies >= 2 && vertexCount <= 300;
}

} // namespace engine

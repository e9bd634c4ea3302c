#include "engine/sdl/BlobShadows.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <optional>

namespace engine {
namespace {

WorldBox merged(const WorldBox& a, const WorldBox& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// The top of the highest receiving surface under the point (x, z) that is not above `bottom`.
std::optional<float> surfaceUnder(const std::vector<WorldBox>& receivers, Vec2 point, float bottom) {
    constexpr float SLACK = 0.05f;
    std::optional<float> top;
    for (const WorldBox& box : receivers) {
        if (point.x < box.min.x || point.x > box.max.x || point.y < box.min.z || point.y > box.max.z ||
            box.max.y > bottom + SLACK) {
            continue;
        }
        top = top ? std::max(*top, box.max.y) : box.max.y;
    }
    return top;
}

} // namespace

std::vector<BlobShadows::Blob> BlobShadows::place(const std::vector<Caster>& casters,
                                                  const std::vector<WorldBox>& receivers, Vec3 eye,
                                                  float distance, Vec3 towardsLight) {
    std::vector<Blob> blobs;
    if (distance <= 0) {
        return blobs;
    }
    // One box per object, in the order the objects came.
    std::vector<const void*> order;
    std::map<const void*, WorldBox> objects;
    for (const Caster& caster : casters) {
        auto [found, added] = objects.try_emplace(caster.root, caster.box);
        if (added) {
            order.push_back(caster.root);
        } else {
            found->second = merged(found->second, caster.box);
        }
    }
    // Light from straight above unless the light says otherwise; a light near the horizon would
    // stretch blobs far away, so its slant is limited.
    const Vec3 light = glm::length(towardsLight) > 1e-6f ? glm::normalize(towardsLight) : Vec3(0, 1, 0);
    const Vec2 slant = light.y > 0.2f ? Vec2(light.x, light.z) / light.y : Vec2(0);
    for (const void* root : order) {
        const WorldBox& box = objects[root];
        const Vec3 size = box.max - box.min;
        const Vec2 middle{(box.min.x + box.max.x) / 2, (box.min.z + box.max.z) / 2};
        if (size.x > MAX_OBJECT_WIDTH || size.z > MAX_OBJECT_WIDTH || size.y < MIN_OBJECT_HEIGHT ||
            glm::length(Vec3(middle.x, box.min.y, middle.y) - eye) > distance) {
            continue;
        }
        const std::optional<float> top = surfaceUnder(receivers, middle, box.min.y);
        if (!top || box.min.y - *top >= MAX_HEIGHT) {
            continue;
        }
        const float height = box.min.y - *top;
        const Vec2 center = middle - slant * height;
        // A little wider than the object's footprint, as a soft shadow spreads.
        const float spread = 1.35f + 0.1f * height;
        blobs.push_back({Vec3(center.x, *top + LIFT, center.y),
                         Vec2(std::max(size.x, 0.2f), std::max(size.z, 0.2f)) * 0.5f * spread,
                         1 - height / MAX_HEIGHT});
    }
    return blobs;
}

} // namespace engine

#include "engine/sdl/BlobShadows.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

namespace engine {
namespace {

// A little over half the square root of two, so that reaches built on it never fall short.
constexpr float HALF_SQRT2 = 0.7072f;

WorldBox merged(const WorldBox& a, const WorldBox& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// How far a surface's top may stand above an object's bottom and still take its blob.
constexpr float SLACK = 0.05f;

// The top of the highest receiving surface under the point (x, z) that is not above `bottom`.
std::optional<float> surfaceUnder(const std::vector<WorldBox>& receivers, Vec2 point, float bottom) {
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
    BlobShadows shadows;
    return shadows.placeAll(casters, receivers, eye, distance, towardsLight);
}

bool BlobShadows::anySurfaceInReach(const std::vector<WorldBox>& receivers, float lowestBottom,
                                    float highestBottom) {
    // An object's bottom is one of its shapes' bottoms, and its blob needs a top in
    // (bottom - MAX_HEIGHT, bottom + SLACK].
    return std::any_of(receivers.begin(), receivers.end(), [&](const WorldBox& box) {
        return box.max.y > lowestBottom - MAX_HEIGHT && box.max.y <= highestBottom + SLACK;
    });
}

float BlobShadows::groundDistance(const WorldBox& box, Vec3 eye) {
    const Vec2 nearest{std::clamp(eye.x, box.min.x, box.max.x), std::clamp(eye.z, box.min.z, box.max.z)};
    return glm::length(nearest - Vec2(eye.x, eye.z));
}

float BlobShadows::objectReach(float distance) {
    return distance + MAX_OBJECT_WIDTH * HALF_SQRT2;
}

float BlobShadows::neighbourReach(float distance) {
    return objectReach(distance) + MAX_OBJECT_WIDTH * 2 * HALF_SQRT2;
}

const std::vector<BlobShadows::Blob>& BlobShadows::placeAll(const std::vector<Caster>& casters,
                                                            const std::vector<WorldBox>& receivers, Vec3 eye,
                                                            float distance, Vec3 towardsLight) {
    blobs.clear();
    if (distance <= 0) {
        return blobs;
    }
    // One box per object, in the order the objects came.
    objects.clear();
    objectOfRoot.clear();
    for (const Caster& caster : casters) {
        auto [index, added] = objectOfRoot.insert(caster.root, objects.size());
        if (added) {
            objects.emplace_back(caster.root, caster.box);
        } else {
            objects[*index].second = merged(objects[*index].second, caster.box);
        }
    }
    // Light from straight above unless the light says otherwise; a light near the horizon would
    // stretch blobs far away, so its slant is limited.
    const Vec3 light = glm::length(towardsLight) > 1e-6f ? glm::normalize(towardsLight) : Vec3(0, 1, 0);
    const Vec2 slant = light.y > 0.2f ? Vec2(light.x, light.z) / light.y : Vec2(0);
    for (const auto& object : objects) {
        const WorldBox& box = object.second;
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

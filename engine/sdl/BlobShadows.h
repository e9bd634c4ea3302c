#pragma once

#include "engine/math/Vec.h"
#include "engine/sdl/PointerTable.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A box in world space, lined up with the axes.
struct WorldBox {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
};

// Cheap shadows a software renderer affords: each object that casts (the parts of one object
// share its root) gets one soft dark blob on the top of the highest receiving surface under it,
// pushed away from the light by its height, as long as it stands within the shadow distance of
// the camera.
class BlobShadows {
public:
    // One shape that casts, with the object it belongs to.
    struct Caster {
        WorldBox box;
        const void* root;
    };
    // A blob lying flat on a surface: its centre and half extents along x and z.
    struct Blob {
        Vec3 center{0, 0, 0};
        Vec2 halfSize{0, 0};
        // 0..1: fainter the higher the object floats over the surface.
        float strength = 1;
    };

    // Objects wider than this (in x or z) cast none: blobs suit characters and props, not tracks.
    static constexpr float MAX_OBJECT_WIDTH = 4;
    // Objects lower than this (kerbs, stripes lying on the track) cast none.
    static constexpr float MIN_OBJECT_HEIGHT = 0.3f;
    // An object this high over its surface or higher casts none.
    static constexpr float MAX_HEIGHT = 6;
    // Blobs sit this far above their surface, so that they do not flicker into it.
    static constexpr float LIFT = 0.02f;

    // The blobs of `casters` on `receivers` for a camera at `eye`, shadows reaching `distance`
    // from it, the light shining from `towardsLight` (pointing at the light, any length).
    static std::vector<Blob> place(const std::vector<Caster>& casters, const std::vector<WorldBox>& receivers,
                                   Vec3 eye, float distance, Vec3 towardsLight);
    // As place, into storage this object keeps from one call to the next (a frame's blobs cost no
    // allocation once it has seen a frame as large); the result holds until the next call.
    const std::vector<Blob>& placeAll(const std::vector<Caster>& casters,
                                      const std::vector<WorldBox>& receivers, Vec3 eye, float distance,
                                      Vec3 towardsLight);

    // False when no top of `receivers` lies where a blob of an object whose bottom is between
    // `lowestBottom` and `highestBottom` could fall: all of them too far below, or above.
    static bool anySurfaceInReach(const std::vector<WorldBox>& receivers, float lowestBottom,
                                  float highestBottom);
    // How far from `eye`, along the ground, the nearest point of `box` lies.
    static float groundDistance(const WorldBox& box, Vec3 eye);
    // Every shape of an object with a blob lies within this ground distance of the eye (the
    // object's middle within `distance`, its shapes within half a widest object's diagonal of it).
    static float objectReach(float distance);
    // A shape beyond this ground distance shares no object that casts with any shape within
    // objectReach: the two lie more than a widest object's diagonal apart, so whatever holds both
    // is too wide for a blob.
    static float neighbourReach(float distance);

private:
    // The objects of the casters in the order they came, each with the box of all its shapes, and
    // where each object's root stands in that list.
    std::vector<std::pair<const void*, WorldBox>> objects;
    PointerTable<std::size_t> objectOfRoot;
    std::vector<Blob> blobs;
};

} // namespace engine

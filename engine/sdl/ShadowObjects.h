#pragma once

#include "engine/sdl/BlobShadows.h"
#include "engine/sdl/PointerTable.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Transform;

// Finds which object each shape that casts a shadow belongs to: its highest parent (at most
// MAX_OBJECT_DEPTH up) whose shapes, all of them, still fit in a blob's width (a character, not
// the track it runs on). Fed a frame's casters near enough for a blob, and the others in view only
// as far as their parents go, it keeps its storage from frame to frame.
class ShadowObjects {
public:
    // How many parents up a shape's object may be found: deeper ones belong to the object they are in.
    static constexpr int MAX_OBJECT_DEPTH = 16;

    // Forgets the last frame's shapes.
    void clear();
    // A shape that may cast a blob, with its box in the world. All shapes of a frame come before
    // its casters() call.
    void addCaster(const Transform& shape, const WorldBox& box);
    // A shape that casts but stands too far for a blob (beyond BlobShadows::neighbourReach): it
    // makes any parent it shares with a near caster too wide for a blob, its box is not needed.
    void addDistant(const Transform& shape);
    // True when some caster near enough for a blob was added since the last clear.
    bool hasCasters() const { return !pending.empty() || !shapes.empty(); }
    // The lowest and the highest bottom of the casters added since the last clear.
    std::pair<float, float> casterBottoms() const { return bottoms; }
    // The casters in the order they were added, each with its object as root; holds until the
    // next call of any other operation.
    const std::vector<BlobShadows::Caster>& casters();

private:
    // A transform at or above a caster, with the box of every caster at or below it.
    struct Node {
        const Transform* transform = nullptr;
        int parent = -1;
        // Parents above it, up to its hierarchy's root.
        int depth = 0;
        bool hasBox = false;
        bool holdsDistant = false;
        WorldBox box;
    };

    // The node of `transform`, made with the missing nodes of its parents.
    int nodeFor(const Transform& transform);
    // Finds the nodes of the casters added since the last call.
    void placePending();
    void markDistantParents();
    // Hands every node's box and distant mark to its parent, the deepest first.
    void gatherUpwards();
    // The same grouping shape by shape, for hierarchies deeper than MAX_OBJECT_DEPTH, where a
    // shape only counts for its nearest parents.
    void groupShapeByShape();

    std::vector<Node> nodes;
    // What is known of a transform: its node, or, once a distant shape's walk passed it, the first
    // node above it (-1: none) and its depth. One table, so that a walk asks once per parent.
    struct Known {
        int node = -1;
        int depth = 0;
        bool walkedOnly = false;
    };
    PointerTable<Known> known;
    // The casters whose nodes are not found yet, and the range of all casters' bottoms.
    std::vector<std::pair<const Transform*, WorldBox>> pending;
    std::pair<float, float> bottoms;
    // Each caster's node and box.
    std::vector<std::pair<int, WorldBox>> shapes;
    std::vector<const Transform*> shapeTransforms;
    std::vector<const Transform*> distant;
    // Of markDistantParents: the transforms of the walk under way.
    std::vector<const Transform*> walked;
    std::vector<int> newNodes;
    std::vector<int> deepestFirst;
    bool tooDeep = false;
    std::vector<BlobShadows::Caster> grouped;

    // Of groupShapeByShape: the box of each transform's shapes and whether a distant one is below.
    struct ShapeBox {
        WorldBox box;
        bool holdsDistant = false;
    };
    PointerTable<ShapeBox> boxOf;
};

} // namespace engine

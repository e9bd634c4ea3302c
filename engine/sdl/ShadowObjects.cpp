#include "engine/sdl/ShadowObjects.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>

namespace engine {
namespace {

WorldBox merged(const WorldBox& a, const WorldBox& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

bool tooWide(const WorldBox& box) {
    return box.max.x - box.min.x > BlobShadows::MAX_OBJECT_WIDTH ||
           box.max.z - box.min.z > BlobShadows::MAX_OBJECT_WIDTH;
}

} // namespace

void ShadowObjects::clear() {
    nodes.clear();
    known.clear();
    pending.clear();
    shapes.clear();
    shapeTransforms.clear();
    distant.clear();
    tooDeep = false;
    bottoms = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
}

void ShadowObjects::addCaster(const Transform& shape, const WorldBox& box) {
    pending.emplace_back(&shape, box);
    bottoms = {std::min(bottoms.first, box.min.y), std::max(bottoms.second, box.min.y)};
}

void ShadowObjects::placePending() {
    // Walked only when the blobs are wanted: most frames with casters and no surface near them
    // never ask.
    for (const auto& [shape, box] : pending) {
        const int index = nodeFor(*shape);
        Node& node = nodes[static_cast<std::size_t>(index)];
        node.box = node.hasBox ? merged(node.box, box) : box;
        node.hasBox = true;
        shapes.emplace_back(index, box);
        shapeTransforms.push_back(shape);
    }
    pending.clear();
}

void ShadowObjects::addDistant(const Transform& shape) {
    distant.push_back(&shape);
}

int ShadowObjects::nodeFor(const Transform& transform) {
    // Up the parents until one already known: the parents of a known node are known too, so a
    // shape costs a walk only as far as the first parent it shares with an earlier one.
    newNodes.clear();
    int found = -1;
    for (const Transform* at = &transform; at != nullptr; at = at->parent()) {
        const auto [entry, added] = known.insert(at, {static_cast<int>(nodes.size()), 0, false});
        if (!added) {
            found = entry->node;
            break;
        }
        newNodes.push_back(static_cast<int>(nodes.size()));
        nodes.push_back({at});
    }
    int depth = found >= 0 ? nodes[static_cast<std::size_t>(found)].depth + 1 : 0;
    int parent = found;
    for (auto it = newNodes.rbegin(); it != newNodes.rend(); ++it) {
        Node& node = nodes[static_cast<std::size_t>(*it)];
        node.parent = parent;
        node.depth = depth++;
        parent = *it;
    }
    const int index = newNodes.empty() ? found : newNodes.front();
    if (nodes[static_cast<std::size_t>(index)].depth >= MAX_OBJECT_DEPTH) {
        tooDeep = true;
    }
    return index;
}

void ShadowObjects::markDistantParents() {
    // Distant shapes share their parents too (a far character's parts): what a walk found above a
    // transform, a node or nothing, is kept so that the next walk through it stops there.
    for (const Transform* shape : distant) {
        walked.clear();
        // Where the walk stopped: the node above (or -1) and the depth of the transform it stopped at.
        Known stop{-1, -1, true};
        int levels = 0;
        const Transform* at = shape;
        for (; at != nullptr && levels < MAX_OBJECT_DEPTH; at = at->parent(), ++levels) {
            if (const Known* entry = known.find(at)) {
                stop = entry->walkedOnly
                           ? *entry
                           : Known{entry->node, nodes[static_cast<std::size_t>(entry->node)].depth, true};
                break;
            }
            walked.push_back(at);
        }
        if (at != nullptr && levels == MAX_OBJECT_DEPTH) {
            // Deeper than a shape's reach: the shape-by-shape grouping takes it.
            tooDeep = true;
            return;
        }
        const int count = static_cast<int>(walked.size());
        for (int i = 0; i < count; ++i) {
            known.insert(walked[static_cast<std::size_t>(i)], {stop.node, stop.depth + count - i, true});
        }
        if (stop.node < 0) {
            continue;
        }
        nodes[static_cast<std::size_t>(stop.node)].holdsDistant = true;
        // The mark goes on up to every parent of that node, so the shape's reach must take them all.
        if (stop.depth + count >= MAX_OBJECT_DEPTH) {
            tooDeep = true;
            return;
        }
    }
}

void ShadowObjects::gatherUpwards() {
    deepestFirst.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        deepestFirst[i] = static_cast<int>(i);
    }
    std::sort(deepestFirst.begin(), deepestFirst.end(), [this](int a, int b) {
        return nodes[static_cast<std::size_t>(a)].depth > nodes[static_cast<std::size_t>(b)].depth;
    });
    for (const int index : deepestFirst) {
        const Node& node = nodes[static_cast<std::size_t>(index)];
        if (node.parent < 0) {
            continue;
        }
        Node& parent = nodes[static_cast<std::size_t>(node.parent)];
        if (node.hasBox) {
            parent.box = parent.hasBox ? merged(parent.box, node.box) : node.box;
            parent.hasBox = true;
        }
        parent.holdsDistant = parent.holdsDistant || node.holdsDistant;
    }
}

const std::vector<BlobShadows::Caster>& ShadowObjects::casters() {
    grouped.clear();
    placePending();
    if (shapes.empty()) {
        return grouped;
    }
    markDistantParents();
    if (tooDeep) {
        groupShapeByShape();
        return grouped;
    }
    gatherUpwards();
    for (const auto& [index, box] : shapes) {
        int owner = index;
        for (int at = index; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
            const Node& node = nodes[static_cast<std::size_t>(at)];
            if (node.holdsDistant || tooWide(node.box)) {
                break;
            }
            owner = at;
        }
        grouped.push_back({box, nodes[static_cast<std::size_t>(owner)].transform});
    }
    return grouped;
}

void ShadowObjects::groupShapeByShape() {
    // Every parent within reach of a shape gets the shape's box, then each shape walks up again.
    boxOf.clear();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const WorldBox& box = shapes[i].second;
        int levels = 0;
        for (const Transform* at = shapeTransforms[i]; at != nullptr && levels < MAX_OBJECT_DEPTH;
             at = at->parent(), ++levels) {
            const auto [found, added] = boxOf.insert(at, {box, false});
            if (!added) {
                found->box = merged(found->box, box);
            }
        }
    }
    for (const Transform* shape : distant) {
        int levels = 0;
        for (const Transform* at = shape; at != nullptr && levels < MAX_OBJECT_DEPTH;
             at = at->parent(), ++levels) {
            if (ShapeBox* found = boxOf.find(at)) {
                found->holdsDistant = true;
            }
        }
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Transform* owner = shapeTransforms[i];
        int levels = 0;
        for (const Transform* at = owner; at != nullptr && levels < MAX_OBJECT_DEPTH;
             at = at->parent(), ++levels) {
            const ShapeBox& whole = *boxOf.find(at);
            if (whole.holdsDistant || tooWide(whole.box)) {
                break;
            }
            owner = at;
        }
        grouped.push_back({shapes[i].second, owner});
    }
}

} // namespace engine

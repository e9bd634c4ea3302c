/*
 * Computes a rectangle's size and position from its anchors, pivot and size delta, relative to the
 * parent's rectangle. Sizes are derived on demand by walking up the parents, while the position is
 * stored only as the local position. Setters that alter the shape therefore go through changeRect,
 * which records anchored positions, applies the change and writes them back.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {
namespace {

// Anchored positions of a rectangle and of its rectangle descendants, parents first.
using Snapshot = std::vector<std::pair<RectTransform*, Vec2>>;

// Stops at a child that is a plain transform: rectangles below it have no parent rectangle, so
// their anchored positions do not depend on this one.
void capture(RectTransform& root, Snapshot& snapshot) {
    snapshot.emplace_back(&root, root.anchoredPosition());
    for (Transform* child : root.children()) {
        if (auto* rectChild = child->asRectTransform()) {
            capture(*rectChild, snapshot);
        }
    }
}

} // namespace

RectTransform& RectTransform::create(std::string name, Transform* parent) {
    GameObject& object = GameObject::create(std::move(name), parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(object.transform());
}

// The snapshot must precede the change, since anchored positions are derived from the fields it
// alters. If a parent with a centred pivot grows from 200 to 300 wide, a child anchored to its
// right edge at -10 moves from local x 90 to 140.
template <class Change> void RectTransform::changeRect(Change&& change) {
    Snapshot snapshot;
    capture(*this, snapshot);
    change();
    // Parents first: a child's anchored position is measured in its parent's new rectangle.
    for (auto& [rectTransform, anchored] : snapshot) {
        rectTransform->setAnchoredPosition(anchored);
    }
}

void RectTransform::setAnchorMin(Vec2 anchor) {
    changeRect([&] { minAnchor = anchor; });
}

void RectTransform::setAnchorMax(Vec2 anchor) {
    changeRect([&] { maxAnchor = anchor; });
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    changeRect([&] {
        minAnchor = min;
        maxAnchor = max;
    });
}

void RectTransform::setPivot(Vec2 pivot) {
    changeRect([&] { pivotPoint = pivot; });
}

void RectTransform::setSizeDelta(Vec2 sizeDelta) {
    // Spares an unchanged size the walk over the whole subtree.
    if (sizeDelta == delta) {
        return;
    }
    changeRect([&] { delta = sizeDelta; });
}

RectTransform* RectTransform::parentRect() const {
    return parent() ? parent()->asRectTransform() : nullptr;
}

Vec2 RectTransform::anchorReference() const {
    const RectTransform* parentRectTransform = parentRect();
    if (!parentRectTransform) {
        return {0, 0};
    }
    Rect parentArea = parentRectTransform->rect();
    // Anchors 0 and 1 with pivot 0.5 give 0.5, the parent's middle.
    Vec2 anchor = minAnchor + (maxAnchor - minAnchor) * pivotPoint;
    return parentArea.min() + anchor * parentArea.size();
}

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(localPosition()) - anchorReference();
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec2 local = anchorReference() + position;
    setLocalPosition({local.x, local.y, localPosition().z});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - delta * pivotPoint;
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, an offset of -30 is a change of 20: the size becomes 80, the position 10, and
// the corners -30 and 50.
void RectTransform::setOffsetMin(Vec2 offset) {
    Vec2 change = offset - offsetMin();
    Vec2 anchored = anchoredPosition() + change * (Vec2(1, 1) - pivotPoint);
    setSizeDelta(delta - change);
    setAnchoredPosition(anchored);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + delta * (Vec2(1, 1) - pivotPoint);
}

void RectTransform::setOffsetMax(Vec2 offset) {
    Vec2 change = offset - offsetMax();
    Vec2 anchored = anchoredPosition() + change * pivotPoint;
    setSizeDelta(delta + change);
    setAnchoredPosition(anchored);
}

void RectTransform::stretchToParent() {
    setAnchors({0, 0}, {1, 1});
    setOffsetMin({0, 0});
    setOffsetMax({0, 0});
}

Rect RectTransform::rect() const {
    Vec2 size = delta;
    if (const RectTransform* parentRectTransform = parentRect()) {
        // Anchors 0.25 and 0.75 in a parent 400 wide span 200; a delta of -20 makes it 180.
        size += (maxAnchor - minAnchor) * parentRectTransform->rect().size();
    }
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::getLocalCorners() const {
    Rect area = rect();
    return {Vec3(area.x, area.y, 0), Vec3(area.x, area.y + area.height, 0),
            Vec3(area.x + area.width, area.y + area.height, 0), Vec3(area.x + area.width, area.y, 0)};
}

std::array<Vec3, 4> RectTransform::getWorldCorners() const {
    std::array<Vec3, 4> corners = getLocalCorners();
    for (Vec3& corner : corners) {
        corner = transformPoint(corner);
    }
    return corners;
}

} // namespace engine

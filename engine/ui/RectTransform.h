#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/ui/Rect.h"

#include <array>
#include <string>

namespace engine {

// The transform of a user-interface object: a rectangle placed relative to its parent's rectangle.
// The anchors are fractions of the parent rectangle (equal anchors pin a point, different ones
// stretch the rectangle with the parent); `sizeDelta` is the size beyond the anchors' span; the
// pivot is the fraction of the own rectangle that `anchoredPosition` places, measured from the
// point between the anchors. The local position stays the source of truth, as for any transform;
// changing a rectangle keeps the anchored positions of the object and of everything below it.
class RectTransform : public Transform {
public:
    RectTransform() { rectSelf = this; }

    // Makes an active user-interface object under `parent` (nullptr: a root of the active scene).
    static RectTransform& create(std::string name, Transform* parent);

    Vec2 anchorMin() const { return minAnchor; }
    void setAnchorMin(Vec2 anchor);
    Vec2 anchorMax() const { return maxAnchor; }
    void setAnchorMax(Vec2 anchor);
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivotPoint; }
    void setPivot(Vec2 pivot);
    Vec2 sizeDelta() const { return delta; }
    void setSizeDelta(Vec2 sizeDelta);
    // The pivot's position relative to the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    // The lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 offset);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 offset);
    // Anchors at the parent's corners with no offsets: the rectangle covers the parent's.
    void stretchToParent();

    // The rectangle in this object's own space (the pivot at the origin).
    Rect rect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> getWorldCorners() const;
    std::array<Vec3, 4> getLocalCorners() const;
    // The parent as a RectTransform, or nullptr.
    RectTransform* parentRect() const;

private:
    Vec2 anchorReference() const;
    template <class Change> void changeRect(Change&& change);

    Vec2 minAnchor{0.5f, 0.5f};
    Vec2 maxAnchor{0.5f, 0.5f};
    Vec2 pivotPoint{0.5f, 0.5f};
    Vec2 delta{100, 100};
};

} // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class RectTransform;

// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
// World values are derived from the parent chain and kept until a local value of this transform or
// of an ancestor changes, or the transform moves to another parent.
class Transform : public Component {
public:
    bool isPassive() const override { return true; }

    Vec3 localPosition() const { return localPos; }
    void setLocalPosition(const Vec3& position);
    Quat localRotation() const { return localRot; }
    void setLocalRotation(const Quat& rotation);
    Vec3 localScale() const { return localScl; }
    void setLocalScale(const Vec3& scale);
    // Euler angles in degrees, each in [0, 360) when read.
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void setPosition(const Vec3& position);
    Quat rotation() const;
    void setRotation(const Quat& rotation);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    // The world scale, ignoring rotation (accurate without skewed parents).
    Vec3 lossyScale() const;

    // World-space axes of the object: +z, +y and +x turned by its rotation.
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& localPoint) const;
    Vec3 inverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 transformDirection(const Vec3& localDirection) const;
    // A number that changes whenever the world matrix may have changed since it was last read, so
    // that a cache of anything derived from the world pose can tell when to recompute.
    std::uint64_t worldVersion() const {
        if (worldDirty) {
            refreshWorld();
        }
        return worldVersionNumber;
    }

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Turns the object so that its forward points at `worldTarget`.
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parentTransform; }
    // Moves the object under `newParent` (nullptr: a root of its scene). With `worldPositionStays`
    // the world pose is kept, otherwise the local values are kept.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return childList; }
    int getSiblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // A descendant by a path of child names separated by "/" ("Canvas/Start/Button"), or nullptr.
    Transform* find(std::string_view path) const;
    // True when this transform is `ancestor` or lies below it.
    bool isChildOf(const Transform& ancestor) const;
    Transform* root();
    // A number that changes whenever any transform moves to another parent, so that what is
    // derived from an object's ancestors can be kept until then.
    static std::uint64_t hierarchyChanges();

    // This transform as the RectTransform of a user-interface object, or nullptr for a plain one
    // (what a dynamic_cast would answer, without its cost on the paths that ask every frame).
    RectTransform* asRectTransform() const { return rectSelf; }

protected:
    // Set by RectTransform's constructor.
    RectTransform* rectSelf = nullptr;

private:
    // Brings the cached world values up to date with the parent chain.
    void refreshWorld() const;
    // Marks this transform and everything below it as needing their world values recomputed.
    void invalidateWorld();

    Vec3 localPos{0, 0, 0};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;

    // World values as of the last refresh. A dirty transform's descendants are all dirty too, and
    // a refresh cleans the ancestors first, so a clean transform's cache is valid.
    mutable Mat4 worldMatrix{1.0f};
    mutable Mat4 worldInverse{1.0f};
    mutable Quat worldRot{1, 0, 0, 0};
    mutable Vec3 worldScl{1, 1, 1};
    mutable std::uint64_t worldVersionNumber = 0;
    mutable bool worldDirty = true;
    mutable bool inverseDirty = true;

    friend class GameObject;
    friend class Scene;
};

// GameObject's templates that walk the hierarchy, here because they need the complete Transform
// whichever of the two headers is included first.
template <class Visit> bool GameObject::visitHierarchy(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !isActiveInHierarchy) {
        return true;
    }
    if (!visit(*this)) {
        return false;
    }
    for (Transform* child : transformComponent->children()) {
        if (!child->gameObject().visitHierarchy(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transformComponent; t != nullptr; t = t->parent()) {
        if (T* match = t->gameObject().getComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

} // namespace engine

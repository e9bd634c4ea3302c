/*
 * Stores each object's pose relative to its parent and derives the world pose lazily. Local
 * setters store a changed value and mark the subtree dirty; a later refresh climbs to the nearest
 * clean ancestor and recomputes from there down to the transform asked. World setters convert
 * their value into the parent's space and go through the local setters, so invalidation has one
 * path. setParent relinks child and root lists, then can rebuild the local values from the world
 * pose it saved.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

Vec3 transformed(const Mat4& matrix, const Vec3& point) {
    return Vec3(matrix * Vec4(point, 1.0f));
}

// Counts parent changes across all transforms; reordering siblings does not raise it.
std::uint64_t reparentings = 0;

} // namespace

void Transform::setLocalPosition(const Vec3& position) {
    if (position == localPos) {
        return; // animations write unchanged values every frame; the caches below stay valid
    }
    localPos = position;
    invalidateWorld();
}

void Transform::setLocalRotation(const Quat& rotation) {
    // Normalized first, so that stored rotations have unit length and the comparison is between
    // like values.
    const Quat normalized = glm::normalize(rotation);
    if (normalized == localRot) {
        return;
    }
    localRot = normalized;
    invalidateWorld();
}

void Transform::setLocalScale(const Vec3& scale) {
    if (scale == localScl) {
        return;
    }
    localScl = scale;
    invalidateWorld();
}

Vec3 Transform::localEulerAngles() const {
    return Rotation::toEuler(localRot);
}

void Transform::setLocalEulerAngles(const Vec3& degrees) {
    setLocalRotation(Rotation::fromEuler(degrees));
}

void Transform::invalidateWorld() {
    if (worldDirty) {
        return; // everything below is dirty already
    }
    worldDirty = true;
    for (Transform* child : childList) {
        child->invalidateWorld();
    }
}

void Transform::refreshWorld() const {
    if (!worldDirty) {
        return;
    }
    // Applied to a point from right to left: scale, rotate, translate. With scale 2, no rotation
    // and position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    const Mat4 local = glm::scale(glm::translate(Mat4(1.0f), localPos) * glm::mat4_cast(localRot), localScl);
    if (parentTransform) {
        parentTransform->refreshWorld();
        worldMatrix = parentTransform->worldMatrix * local;
        worldRot = parentTransform->worldRot * localRot;
        worldScl = parentTransform->worldScl * localScl;
    } else {
        worldMatrix = local;
        worldRot = localRot;
        worldScl = localScl;
    }
    worldDirty = false;
    inverseDirty = true;
    ++worldVersionNumber;
}

Vec3 Transform::position() const {
    // A root's local position is its world position, so the cache is not needed and may stay
    // dirty.
    if (!parentTransform) {
        return localPos;
    }
    refreshWorld();
    return Vec3(worldMatrix[3]);
}

void Transform::setPosition(const Vec3& position) {
    setLocalPosition(parentTransform ? transformed(parentTransform->worldToLocalMatrix(), position)
                                     : position);
}

Quat Transform::rotation() const {
    refreshWorld();
    return worldRot;
}

void Transform::setRotation(const Quat& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Under a
    // parent turned 90 degrees about y, a wanted 120 about y is stored as 30.
    setLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * rotation : rotation);
}

Vec3 Transform::eulerAngles() const {
    return Rotation::toEuler(rotation());
}

void Transform::setEulerAngles(const Vec3& degrees) {
    setRotation(Rotation::fromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScl;
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}

Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}

Mat4 Transform::localToWorldMatrix() const {
    refreshWorld();
    return worldMatrix;
}

Mat4 Transform::worldToLocalMatrix() const {
    refreshWorld();
    if (inverseDirty) {
        worldInverse = glm::inverse(worldMatrix);
        inverseDirty = false;
    }
    return worldInverse;
}

Vec3 Transform::transformPoint(const Vec3& localPoint) const {
    refreshWorld();
    return transformed(worldMatrix, localPoint);
}

Vec3 Transform::inverseTransformPoint(const Vec3& worldPoint) const {
    return transformed(worldToLocalMatrix(), worldPoint);
}

Vec3 Transform::transformDirection(const Vec3& localDirection) const {
    return rotation() * localDirection;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target at the object's own position gives no direction to face, so the rotation stays.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    setRotation(Rotation::lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) {
        return;
    }
    // isChildOf is also true for the transform itself, so this refuses self-parenting too; a cycle
    // would make walks up the parent chain endless.
    if (newParent != nullptr && newParent->isChildOf(*this)) {
        Log::warning(fmt::format("\"{}\" cannot become a child of its own descendant \"{}\"", name(),
                                 newParent->name()));
        return;
    }
    // Read before any link changes; afterwards these would give the pose under the new parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    GameObject& object = gameObject();
    Scene& scene = object.scene();
    if (parentTransform) {
        std::erase(parentTransform->childList, this);
    } else {
        scene.removeRoot(*this);
    }
    parentTransform = newParent;
    ++reparentings;
    invalidateWorld();
    // The new parent's scene decides where the object goes; detaching makes it a root of its
    // current scene.
    Scene& target = newParent ? newParent->gameObject().scene() : scene;
    if (&target != &scene) {
        scene.moveHierarchyTo(object, target);
    }
    if (newParent) {
        newParent->childList.push_back(this);
    } else {
        target.addRoot(*this);
    }

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // Componentwise: exact unless a rotated parent is scaled unevenly.
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
        Vec3 scale = localScl;
        for (int axis = 0; axis < 3; ++axis) {
            if (parentScale[axis] != 0.0f) {
                // World scale 2 under a parent scaled 4 is stored as 0.5. An axis where the
                // parent's scale is 0 keeps its local value, which avoids dividing by zero.
                scale[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        setLocalScale(scale);
    }
    // Runs last, so that whatever it sets off sees the final parent, scene and pose.
    object.refreshActiveInHierarchy();
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return childList[static_cast<std::size_t>(index)];
}

int Transform::getSiblingIndex() const {
    const auto& siblings = gameObject().scene().siblingsOf(*this);
    const auto position = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(position - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& siblings = gameObject().scene().siblingsOf(*this);
    // Removed first, so the index counts among the other siblings: moving A to 2 in A, B, C leaves
    // B, C and then gives B, C, A.
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::setAsLastSibling() {
    // The count still includes this transform, so setSiblingIndex clamps it: 3 siblings ask for 3
    // and get 2.
    setSiblingIndex(static_cast<int>(gameObject().scene().siblingsOf(*this).size()));
}

void Transform::setAsFirstSibling() {
    setSiblingIndex(0);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view childName = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (childName.empty()) {
            continue; // "a//b" and a trailing "/" name no extra level
        }
        const auto& children = current->childList;
        // The first child with the name wins; the search does not come back for a later namesake
        // if the rest of the path fails.
        const auto match =
            std::find_if(children.begin(), children.end(),
                         [childName](const Transform* child) { return child->name() == childName; });
        if (match == children.end()) {
            return nullptr;
        }
        current = *match;
    }
    // An empty path, or one made only of slashes, never leaves this transform and counts as not
    // found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parentTransform) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

std::uint64_t Transform::hierarchyChanges() {
    return reparentings;
}

Transform* Transform::root() {
    Transform* top = this;
    while (top->parentTransform) {
        top = top->parentTransform;
    }
    return top;
}

} // namespace engine

#pragma once

#include "engine/math/Vec.h"

#include <cassert>
#include <functional>

namespace engine {

class Transform;

// A template ("prefab") that builds a new hierarchy and returns its component of type T. Scene
// builders keep templates in fields the way an editor would.
template <class T> class Template {
public:
    using Factory = std::function<T&(Transform* parent)>;

    Template() = default;
    explicit Template(Factory factory) : build(std::move(factory)) {}
    explicit operator bool() const { return static_cast<bool>(build); }

    T& instantiate(Transform* parent) const {
        assert(build && "instantiated an empty template");
        return build(parent);
    }

private:
    Factory build;
};

// Builds a new copy of `original` under `parent` (nullptr: a root of the active scene).
template <class T> T& Instantiate(const Template<T>& original, Transform* parent = nullptr) {
    return original.instantiate(parent);
}

} // namespace engine

#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every live component of type T in the order they were made, kept as they come and go so that the
// renderer finds what to draw without walking the scenes each frame. The drawn component types
// (meshes, sprites, particles, 3D texts, lights) join in their constructors and leave in their
// destructors; the renderer filters by active, enabled and loaded.
template <class T> class DrawList {
public:
    static const std::vector<T*>& members() { return list(); }
    static void add(T* member) { list().push_back(member); }
    // Removal walks from the back: what goes first is usually what came last.
    static void remove(T* member) {
        std::vector<T*>& all = list();
        const auto found = std::find(all.rbegin(), all.rend(), member);
        if (found != all.rend()) {
            all.erase(std::next(found).base());
        }
    }

private:
    static std::vector<T*>& list() {
        // Never destroyed: components of static scenes may leave after it would have been.
        static auto* members = new std::vector<T*>();
        return *members;
    }
};

} // namespace engine

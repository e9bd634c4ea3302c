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
    static const std::vector<T*>& members() {
        flushLeaving();
        return state().members;
    }
    static void add(T* member) {
        // First out with what left: a newcomer may take the address of one that just went.
        flushLeaving();
        state().members.push_back(member);
    }
    // Taken out of the list at the next read or arrival, all at once: a scene that goes removes
    // thousands, and erasing each from the middle of the list would move the rest every time.
    static void remove(T* member) { state().leaving.push_back(member); }

private:
    struct State {
        std::vector<T*> members;
        std::vector<T*> leaving; // gone, still in `members`; never dereferenced
    };
    static State& state() {
        // Never destroyed: components of static scenes may leave after it would have been.
        static auto* instance = new State();
        return *instance;
    }
    static void flushLeaving() {
        State& s = state();
        if (s.leaving.empty()) {
            return;
        }
        std::sort(s.leaving.begin(), s.leaving.end());
        std::erase_if(s.members, [&s](T* member) {
            return std::binary_search(s.leaving.begin(), s.leaving.end(), member);
        });
        s.leaving.clear();
    }
};

} // namespace engine

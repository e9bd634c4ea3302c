#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;

// What the engine has learnt about one concrete component class: for each type that a lookup asked
// about, whether the class's components are of that type. Looking components up by type then
// costs a short scan per component instead of a failing dynamic_cast (which compares type names).
// The answers are learnt from the first component asked; like every engine object, the records
// are used from the game's thread only. Each component of a game object knows its class's record.
class ComponentType {
public:
    // The record of the concrete class `type`: one per class.
    static const ComponentType* of(const std::type_info& type);
    template <class T> static const ComponentType* of() {
        static const ComponentType* const type = of(typeid(T));
        return type;
    }

    // Whether `sample`, a component of this record's class, is a U (or of a class derived from U).
    template <class U> bool holds(const Component& sample) const {
        const void* key = keyOf<std::remove_cv_t<U>>();
        for (const auto& [known, answer] : answers) {
            if (known == key) {
                return answer;
            }
        }
        const bool answer = dynamic_cast<const U*>(&sample) != nullptr;
        answers.emplace_back(key, answer);
        return answer;
    }

private:
    ComponentType() = default;
    template <class U> static const void* keyOf() {
        static const char key = 0;
        return &key;
    }

    mutable std::vector<std::pair<const void*, bool>> answers;
};

} // namespace engine

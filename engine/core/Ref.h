#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// A weak handle to a scene object or component. It turns null as soon as the target is destroyed
// (at the end of the frame of its `Destroy`), so a removed object counts as none. Dereferencing a
// dead reference is a bug and asserts.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : pointer(target) {
        if (target) {
            token = target->lifeToken();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : pointer(other.get()) {
        if (pointer) {
            token = other.lifeToken();
        }
    }

    // The target, or nullptr once it is gone.
    T* get() const { return alive() ? pointer : nullptr; }
    bool alive() const { return pointer != nullptr && !token.expired(); }
    explicit operator bool() const { return alive(); }
    T* operator->() const {
        assert(alive() && "dereferenced a destroyed object");
        return pointer;
    }
    T& operator*() const {
        assert(alive() && "dereferenced a destroyed object");
        return *pointer;
    }
    void reset() {
        pointer = nullptr;
        token.reset();
    }
    std::weak_ptr<const void> lifeToken() const { return token; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* pointer = nullptr;
    std::weak_ptr<const void> token;
};

} // namespace engine

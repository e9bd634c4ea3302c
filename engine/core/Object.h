#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in a scene (game objects and components). It carries the life token
// that `Ref` watches, so a reference turns null once its target is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The token shared with every `Ref` to this object; it dies with the object.
    std::weak_ptr<const void> lifeToken() const { return token; }
    // True from `Destroy` until the end of the frame, when the object is really removed.
    bool isDestroyPending() const { return destroyPending; }

protected:
    void markDestroyPending() { destroyPending = true; }

private:
    std::shared_ptr<const int> token = std::make_shared<const int>(0);
    bool destroyPending = false;

    friend class Scene;
    friend class GameObject;
};

} // namespace engine

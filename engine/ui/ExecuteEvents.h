#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

// Sends an event to the components of an object that implement its handler interface.
class ExecuteEvents {
public:
    // The enabled components of `object` implementing `Handler`.
    template <class Handler> static std::vector<Handler*> handlersOn(const GameObject& object) {
        std::vector<Handler*> handlers;
        if (!object.activeInHierarchy()) {
            return handlers;
        }
        for (const auto& component : object.components()) {
            if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && component->enabled()) {
                handlers.push_back(handler);
            }
        }
        return handlers;
    }

    // Calls `send(handler)` on every handler of `target`; true when there was one.
    template <class Handler, class Send> static bool execute(GameObject* target, Send&& send) {
        if (target == nullptr) {
            return false;
        }
        std::vector<Handler*> handlers = handlersOn<Handler>(*target);
        for (Handler* handler : handlers) {
            send(*handler);
        }
        return !handlers.empty();
    }

    // The object, from `target` upwards, that would take the event, or nullptr.
    template <class Handler> static GameObject* getEventHandler(GameObject* target) {
        for (Transform* t = target ? &target->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (!handlersOn<Handler>(t->gameObject()).empty()) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }

    // Sends the event to the first object from `target` upwards that handles it; returns that
    // object, or nullptr.
    template <class Handler, class Send>
    static GameObject* executeHierarchy(GameObject* target, Send&& send) {
        GameObject* handlerObject = getEventHandler<Handler>(target);
        execute<Handler>(handlerObject, send);
        return handlerObject;
    }
};

} // namespace engine

#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// A list of callbacks fired together, such as a button's onClick. Listeners added or removed
// while the event fires take effect from the next time it fires.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void removeAllListeners() { listeners.clear(); }
    std::size_t listenerCount() const { return listeners.size(); }

    // Calls every listener in the order they were added.
    void invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& listener : snapshot) {
            listener(args...);
        }
    }

private:
    std::vector<Listener> listeners;
};

} // namespace engine

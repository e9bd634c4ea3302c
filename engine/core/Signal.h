#pragma once

#include <functional>
#include <utility>
#include <deque>

namespace engine {

// A typed event that a lower layer raises and a higher one listens to: listeners run in the order
// they connected, each with the event's arguments. A signal copies nothing when it has no listener.
template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener that runs on every later emit, after the ones connected before it.
    void connect(Listener listener) { listeners.push_back(std::move(listener)); }
    // Runs every listener with `args`. A listener connected during the emit waits for the next one.
    void emit(Args... args) const {
        const std::size_t count = listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            listeners[i](args...);
        }
    }
    // Whether anyone listens.
    bool connected() const { return !listeners.empty(); }
    // Drops every listener.
    void disconnectAll() { listeners.clear(); }

private:
    // A deque keeps a running listener in place when another connects during the emit.
    std::deque<Listener> listeners;
};

} // namespace engine

#pragma once
// Listener list of a UI control (a button's click, a slider's change).
// Listeners run in the order they were added; one added while the event is
// being raised runs from the next raise on.
#include <functional>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& l : snapshot) {
            l(args...);
        }
    }

private:
    std::vector<Listener> listeners;
};

} // namespace engine

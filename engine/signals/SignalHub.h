#pragma once
// The signal hub: exactly one instance per signal class, created on first request.
#include "engine/signals/Signal.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {

class SignalHub {
public:
    // The single instance of signal class S. The reference stays valid for the
    // rest of the process (Reset empties instances, it never destroys them).
    template <class S> static S& Get() {
        static_assert(std::is_base_of_v<SignalBase, S>, "S must derive from engine::Signal<...>");
        static S* instance = nullptr; // one lookup per class, then cached
        if (instance == nullptr) {
            std::unique_ptr<SignalBase>& slot = Slot(std::type_index(typeid(S)));
            if (!slot) {
                slot = std::make_unique<S>();
            }
            instance = static_cast<S*>(slot.get());
        }
        return *instance;
    }

    // Removes every listener of every signal (the world calls it when a scene
    // is unloaded or reloaded, so listeners of a destroyed scene never run,
    // even when the reset happens inside a dispatch).
    static void Reset();

private:
    static std::unique_ptr<SignalBase>& Slot(std::type_index type);
};

} // namespace engine

#pragma once
// A small finite-state machine: keys to states, one current state, and an
// exit and an enter notification around every change. Changing to the
// current key leaves and re-enters it.
#include "framework/Event.h"
#include "framework/LogExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

template <class TKey, class TState> class FSMProcessor {
public:
    Event<TKey> OnStateEnter;
    Event<TKey> OnStateExit;

    // A key that is already present keeps its first state.
    void AddState(TKey key, std::shared_ptr<TState> state) {
        if (Find(key) == nullptr) {
            states.emplace_back(key, std::move(state));
        }
    }

    // Throws std::out_of_range for a missing key.
    const std::shared_ptr<TState>& GetState(TKey key) const {
        if (const auto* found = Find(key)) {
            return *found;
        }
        throw std::out_of_range("no state under the key " + KeyName(key));
    }

    std::vector<std::shared_ptr<TState>> GetAllStates() const {
        std::vector<std::shared_ptr<TState>> out;
        for (const auto& entry : states) {
            out.push_back(entry.second);
        }
        return out;
    }

    void ChangeState(TKey key) {
        if (current) {
            OnStateExit.Invoke(currentKey);
        }
        LogExtensions::Log("State changed to <color=orange>" + KeyName(key) + "</color>");
        current = GetState(key);
        currentKey = key;
        OnStateEnter.Invoke(key);
    }

    // Null before the first change.
    TState* CurrentState() const { return current.get(); }

private:
    static std::string KeyName(TKey key) {
        if constexpr (requires { ToString(key); }) {
            return ToString(key);
        } else {
            return std::to_string(key);
        }
    }
    const std::shared_ptr<TState>* Find(TKey key) const {
        for (const auto& entry : states) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<TKey, std::shared_ptr<TState>>> states; // in insertion order
    std::shared_ptr<TState> current;
    TKey currentKey{};
};

} // namespace Corvel

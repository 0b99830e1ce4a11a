#include "engine/signals/SignalHub.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::type_index, std::unique_ptr<SignalBase>>& Instances() {
    // Never destroyed: listeners may hold objects whose destructors run at exit.
    static auto* instances = new std::unordered_map<std::type_index, std::unique_ptr<SignalBase>>();
    return *instances;
}

} // namespace

SlotTable<Listener, const SignalBase*>& SignalBase::Listeners() {
    // Never destroyed, like the instances: signals may outlive static destruction.
    static auto* table = new SlotTable<Listener, const SignalBase*>();
    return *table;
}

std::unique_ptr<SignalBase>& SignalHub::Slot(std::type_index type) {
    return Instances()[type];
}

void SignalHub::Reset() {
    for (auto& [type, signal] : Instances()) {
        signal->RemoveAllListeners();
    }
}

} // namespace engine

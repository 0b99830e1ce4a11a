#include "model/ResourcesData.h"

#include "engine/signals/SignalHub.h"
#include "model/GameSignals.h"

#include <algorithm>

void Resource::SetRes(int value) {
    const int previous = res;
    res = std::clamp(value, 0, MaxAmount);
    // The requested value decides, so a write that the ceiling swallows still signals.
    if (value != previous) {
        engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(type);
    }
}

Resource& ResourcesData::GetRes(EResourceType type) {
    if (!resourcesDict) {
        resourcesDict.emplace();
    }
    return resourcesDict->try_emplace(type, Resource(type)).first->second;
}

#include "model/ResourcesData.h"

#include "engine/signals/SignalHub.h"
#include "model/GameSignals.h"

#include <algorithm>
#include <limits>

void Resource::SetRes(int value) {
    const int previous = res;
    res = std::clamp(value, 0, MaxAmount);
    // The requested value decides, so a write that the ceiling swallows still signals.
    if (value != previous) {
        engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(type);
    }
}

int Resource::SavedAmount() const {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(res) + incoming, 0, MaxAmount));
}

void ResourcesData::Repair(RecordRepairs& repairs) {
    if (!resourcesDict) {
        return;
    }
    DropUnknownKeys(*resourcesDict, IsNamedValue<EResourceType>, "resourcesDict", repairs);
    for (auto& [type, resource] : *resourcesDict) {
        const std::string field = "resourcesDict[" + EnumName(type) + "]";
        if (resource.type != type) {
            repairs.push_back(field + " counts the resource " + EnumName(resource.type) + ": set to its key");
            resource.type = type;
        }
        ClampField(resource.res, 0, Resource::MaxAmount, field, repairs);
    }
}

Resource& ResourcesData::GetRes(EResourceType type) {
    if (!resourcesDict) {
        resourcesDict.emplace();
    }
    // try_emplace leaves an existing counter untouched, and map nodes do not move, so the returned
    // reference survives later insertions.
    return resourcesDict->try_emplace(type, Resource(type)).first->second;
}

bool ResourcesData::TryPay(EResourceType type, int amount) {
    Resource& counter = GetRes(type);
    // Without the sign test, paying -5 would pass the balance test and add 5.
    if (amount < 0 || counter.Res() < amount) {
        return false;
    }
    counter.SetRes(counter.Res() - amount);
    return true;
}

void ResourcesData::Credit(EResourceType type, long long amount) {
    Resource& counter = GetRes(type);
    // With 9,999,999 held, a gain of 3,000,000,000 sums to 3,009,999,999, is cut to 2,147,483,647
    // to fit an int, then to 9,999,999 in SetRes.
    const long long sum = static_cast<long long>(counter.Res()) + amount;
    counter.SetRes(static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void ResourcesData::PromiseCredit(EResourceType type, int amount) {
    Resource& counter = GetRes(type);
    counter.incoming = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(counter.incoming) + amount, 0, Resource::MaxAmount));
}

void ResourcesData::ArriveCredit(EResourceType type, int amount) {
    Resource& counter = GetRes(type);
    counter.incoming = std::max(0, counter.incoming - amount);
    Credit(type, amount);
}

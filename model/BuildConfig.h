#pragma once
// Price, dependency and energy use of one buildable object.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

class BuildConfig : public engine::Asset {
public:
    EObjectType ObjectType = EObjectType::None;
    // The zone shows once this object is built; None waits for nothing.
    EObjectType DependenceType = EObjectType::None;
    EResourceType ResourceType = EResourceType::Money;
    int BuildPrice = 0;
    int SubtractEnergy = 0;

    template <class F> static void Fields(F& f) {
        f("ObjectType", &BuildConfig::ObjectType);
        f("DependenceType", &BuildConfig::DependenceType);
        f("ResourceType", &BuildConfig::ResourceType);
        f("BuildPrice", &BuildConfig::BuildPrice, engine::AtLeast(0));
        f("SubtractEnergy", &BuildConfig::SubtractEnergy, engine::AtLeast(0));
    }
};

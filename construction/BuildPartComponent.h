#pragma once
// One visible piece of a building; level 0 belongs to the building itself,
// level n to the n-th mill upgrade.
#include "engine/core/Component.h"

class BuildPartComponent : public engine::Component {
public:
    int UpgradeLevel = 0;

    template <class F> static void Fields(F& f) { f("UpgradeLevel", &BuildPartComponent::UpgradeLevel); }
};

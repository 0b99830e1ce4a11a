/*
 * Gathers the part objects below a building, hides them, and later hands them out by upgrade
 * level. Init has to run first, since GetUpgradeParts reads the list it fills. The other methods
 * keep the built and energy flags and switch linked objects on or off.
 */
#include "construction/BuildingComponent.h"

#include "construction/BuildPartComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

void BuildingComponent::Init() {
    parts.clear();
    // Inactive parts are skipped, so a second Init would miss the parts that the first one hid.
    for (BuildPartComponent* part : gameObject().GetComponentsInChildren<BuildPartComponent>(false)) {
        parts.emplace_back(part);
        part->gameObject().SetActive(false);
    }
}

void BuildingComponent::Build() {
    IsBuild = true;
}

void BuildingComponent::Connect(bool haveEnergy) {
    HaveEnergy = haveEnergy;
    if (engine::GameObject* mark = EnergyMark.Get()) {
        mark->SetActive(!haveEnergy);
    }
}

void BuildingComponent::SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                     bool active) {
    for (const auto& ref : objects) {
        if (engine::GameObject* object = ref.Get()) {
            object->SetActive(active);
        }
    }
}

std::vector<BuildPartComponent*> BuildingComponent::GetUpgradeParts(int upgradeLevel) const {
    std::vector<BuildPartComponent*> result;
    for (const auto& ref : parts) {
        if (BuildPartComponent* part = ref.Get(); part != nullptr && part->UpgradeLevel == upgradeLevel) {
            result.push_back(part);
        }
    }
    // Parts under different parents can share a sibling index; a stable sort keeps those in the
    // order Init found them.
    std::stable_sort(result.begin(), result.end(),
                     [](const BuildPartComponent* a, const BuildPartComponent* b) {
                         return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
                     });
    return result;
}

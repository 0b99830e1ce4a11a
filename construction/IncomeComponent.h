#pragma once
// An income house: while powered it produces money pieces onto its pile,
// one per interval; the player takes the whole pile by walking in.
#include "construction/BuildingComponent.h"
#include "model/GameEnums.h"

#include <vector>

namespace engine {
class Image;
} // namespace engine

class BuyHelperComponent;
class HelperComponent;
class ResourceComponent;
class StackComponent;

class IncomeComponent : public BuildingComponent {
public:
    EObjectType ObjectType = EObjectType::None;
    std::vector<engine::Ref<engine::GameObject>> WorkObjects;
    std::vector<engine::Ref<engine::ParticleEffect>> WorksEffects;
    engine::Ref<HelperComponent> Helper;
    engine::Ref<BuyHelperComponent> BuyHelper;
    engine::Ref<engine::GameObject> MoneyFillObject;
    engine::Ref<engine::Image> MoneyFill;
    engine::Ref<StackComponent> stack;
    EResourceType resourceType = EResourceType::Money;

    float IncomeTime = 4.0f;
    float CurrentTime = 0;

    bool IsFull() const;
    bool HaveMoney() const;

    void AddMoney();
    // Every piece of the pile; the pile is left empty.
    std::vector<ResourceComponent*> GetMoney();
    void UpdateFill();

    void Init() override;
    // Ignored while the wires tutorial holds the buildings.
    void Connect(bool haveEnergy) override;

    template <class F> static void Fields(F& f) {
        BuildingComponent::Fields(f);
        f("ObjectType", &IncomeComponent::ObjectType);
        f("WorkObjects", &IncomeComponent::WorkObjects);
        f("WorksEffects", &IncomeComponent::WorksEffects);
        f("Helper", &IncomeComponent::Helper);
        f("BuyHelper", &IncomeComponent::BuyHelper);
        f("MoneyFillObject", &IncomeComponent::MoneyFillObject);
        f("MoneyFill", &IncomeComponent::MoneyFill);
        f("stack", &IncomeComponent::stack);
        f("resourceType", &IncomeComponent::resourceType);
    }

private:
    engine::Ref<engine::GameObject> _resource;
};

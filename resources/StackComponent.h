#pragma once
// A last-in, first-out pile of pieces laid out as a heap: rows side by side,
// rows one behind the other, layers upward. The money pile of an income building.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/Event.h"

#include <functional>
#include <vector>

class ResourceComponent;

class StackComponent : public engine::Component {
public:
    struct PosInStack {
        explicit PosInStack(engine::Vec3 position) : Position(position) {}
        engine::Vec3 Position;
    };

    Corvel::Event<> OnStackChanged;

    int Capacity() const { return capacity; }
    int ItemsCount() const { return static_cast<int>(list.size()); }
    // In push order; dead entries are pieces destroyed behind the pile's back.
    const std::vector<engine::Ref<ResourceComponent>>& List() const { return list; }
    const std::vector<PosInStack>& Slots() const { return positionsInStack; }
    bool IsFree() const { return ItemsCount() < capacity; }

    void SetCapacity(int amount);
    // Capacity becomes `value`; appends value minus the old capacity slots.
    void IncreaseStack(int value);

    // A full pile takes nothing and never calls onComplete.
    void PushToStackWithJump(ResourceComponent& item, engine::Vec3 rotation = engine::Vec3{0},
                             engine::Vec3 posOffset = engine::Vec3{0}, float duration = 0.45f,
                             std::function<void()> onComplete = {});
    void PushToStack(ResourceComponent& item, engine::Vec3 rotation = engine::Vec3{0},
                     engine::Vec3 posOffset = engine::Vec3{0}, float duration = 0.45f);
    // Nullptr on an empty pile. The caller owns the piece afterwards.
    ResourceComponent* PopFromStack();
    ResourceComponent* Peek() const;
    // Every piece, most recently pushed first; the pile is left empty.
    std::vector<ResourceComponent*> GetItemsFromStack();
    // One template piece straight into its slot; nothing when full or without a template.
    void PushTemplate();

    void Start() override;

    engine::Vec3 offset{0.5f, 0.2f, 0.5f};
    int maxHorizontalCount = 4;
    int maxForwardCount = 4;
    engine::Ref<ResourceComponent> itemTemplate;

    template <class F> static void Fields(F& f) {
        f("capacity", &StackComponent::capacity);
        f("startWithItems", &StackComponent::startWithItems);
        f("itemTemplate", &StackComponent::itemTemplate);
        f("offset", &StackComponent::offset);
        f("maxHorizontalCount", &StackComponent::maxHorizontalCount);
        f("maxForwardCount", &StackComponent::maxForwardCount);
    }

private:
    void AddSlotsUpToCapacity();
    void AddSlot();
    // Takes the item onto the pile (once, however often it is pushed); false when full.
    bool Take(ResourceComponent& item);
    engine::Vec3 TopSlot(engine::Vec3 posOffset);

    int capacity = 0;
    bool startWithItems = false;
    std::vector<engine::Ref<ResourceComponent>> list; // the stack is its back
    std::vector<PosInStack> positionsInStack;
    float currentXPosition = 0;
    float currentYPosition = 0;
    float currentZPosition = 0;
    int horizontalCount = 0;
    int forwardCount = 0;
};

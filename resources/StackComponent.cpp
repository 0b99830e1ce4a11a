/*
 * Keeps a pile of pieces as two parallel vectors: the held pieces, whose back is the top, and the
 * slot positions they are laid out on. Slots are appended by a cursor that AddSlot moves along,
 * and this code never removes one. Both push methods go through Take, which accepts or refuses the
 * piece, and then TopSlot, which tells the animation where it goes; changes to the pile raise
 * OnStackChanged.
 */
#include "resources/StackComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "resources/AnimationExtension.h"
#include "resources/ResourceComponent.h"

void StackComponent::Start() {
    if (capacity == 0) {
        return;
    }
    AddSlotsUpToCapacity();
    if (startWithItems) {
        for (int i = 0; i < capacity; ++i) {
            PushTemplate();
        }
    }
}

void StackComponent::SetCapacity(int amount) {
    capacity = amount;
    AddSlotsUpToCapacity();
}

// Counts from the old capacity, not from the slots present: going from 4 to 10 appends 6. A lower
// value gives a negative count, so the loop is skipped and the slots stay.
void StackComponent::IncreaseStack(int value) {
    const int added = value - capacity;
    capacity = value;
    for (int i = 0; i < added; ++i) {
        AddSlot();
    }
}

void StackComponent::AddSlotsUpToCapacity() {
    while (static_cast<int>(positionsInStack.size()) < capacity) {
        AddSlot();
    }
}

// Stores the cursor first and moves it afterwards, so the first slot is the origin. With the
// default 4 by 4 layout and offset (0.5, 0.2, 0.5), slots 1 to 4 have x 0 to 1.5, slot 5 is (0, 0,
// 0.5) and slot 17 starts the next layer at (0, 0.2, 0).
void StackComponent::AddSlot() {
    positionsInStack.emplace_back(engine::Vec3{currentXPosition, currentYPosition, currentZPosition});
    horizontalCount += 1;
    currentXPosition += offset.x;
    if (horizontalCount >= maxHorizontalCount) {
        horizontalCount = 0;
        forwardCount += 1;
        currentZPosition += offset.z;
        currentXPosition = 0;
    }
    if (forwardCount >= maxForwardCount) {
        forwardCount = 0;
        currentZPosition = 0;
        currentYPosition += offset.y;
    }
}

bool StackComponent::Take(ResourceComponent& item) {
    // A piece still listed that the pool handed out again left the pile behind
    // its back: its old entry goes, so the pile never counts one piece twice.
    std::erase_if(list, [&](const auto& held) { return held.Get() == &item; });
    // Checked after the old entry is erased, so pushing a piece again into an exactly full pile
    // succeeds.
    if (ItemsCount() >= capacity) {
        return false;
    }
    list.emplace_back(&item);
    OnStackChanged.Invoke();
    return true;
}

engine::Vec3 StackComponent::TopSlot(engine::Vec3 posOffset) {
    // A pile grown by IncreaseStack with a smaller old capacity can lag
    // behind; the top piece always gets a slot.
    while (static_cast<int>(positionsInStack.size()) < ItemsCount()) {
        AddSlot();
    }
    // Needs at least one item, or the index would wrap around. The push methods ensure this by
    // calling Take first, which also makes the new piece the top one.
    return positionsInStack[static_cast<size_t>(ItemsCount() - 1)].Position + posOffset;
}

void StackComponent::PushToStackWithJump(ResourceComponent& item, engine::Vec3 rotation,
                                         engine::Vec3 posOffset, float duration,
                                         std::function<void()> onComplete) {
    if (!Take(item)) {
        return;
    }
    AnimationExtension::JumpAnim(item.transform(), &transform(), TopSlot(posOffset), 1.0f, rotation, duration,
                                 std::move(onComplete));
}

void StackComponent::PushToStack(ResourceComponent& item, engine::Vec3 rotation, engine::Vec3 posOffset,
                                 float duration) {
    if (!Take(item)) {
        return;
    }
    AnimationExtension::MoveAnim(item.transform(), &transform(), TopSlot(posOffset), rotation, duration);
}

ResourceComponent* StackComponent::PopFromStack() {
    if (list.empty()) {
        return nullptr;
    }
    // A piece destroyed while listed gives null here too, and its entry is still removed.
    ResourceComponent* top = list.back().Get();
    list.pop_back();
    OnStackChanged.Invoke();
    return top;
}

ResourceComponent* StackComponent::Peek() const {
    return list.empty() ? nullptr : list.back().Get();
}

std::vector<ResourceComponent*> StackComponent::GetItemsFromStack() {
    std::vector<ResourceComponent*> items;
    items.reserve(list.size());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (ResourceComponent* piece = it->Get()) {
            items.push_back(piece);
        }
    }
    list.clear();
    OnStackChanged.Invoke();
    return items;
}

void StackComponent::PushTemplate() {
    const ResourceComponent* original = itemTemplate.Get();
    // Checked before spawning, so no piece leaves the pool only to be refused by Take.
    if (!IsFree() || original == nullptr) {
        return;
    }
    auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
    ResourceComponent& piece = pool.Spawn(*original, transform().position(), engine::Quat{1, 0, 0, 0});
    piece.transform().SetLocalScale(engine::Vec3{0});
    PushToStack(piece, engine::Vec3{0}, engine::Vec3{0}, 0);
}

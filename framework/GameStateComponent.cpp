/*
 * Gathers the systems at and below a component's object and builds a GameState from them.
 * CreateState replaces the kept state and refreshes the name list, while GetState returns the kept
 * one and builds only when there is none.
 */
#include "framework/GameStateComponent.h"

#include "engine/core/GameObject.h"
#include "framework/GameState.h"
#include "framework/GameSystem.h"
#include "framework/TypeName.h"

namespace Corvel {

std::shared_ptr<GameState> GameStateComponent::CreateState() {
    std::vector<GameSystem*> list;
    GetSystemsRecursively(list, transform());
    // If the constructor throws, the previously kept state and its names stay as they were.
    state = std::make_shared<GameState>(id, list);
    FillSystemNames(list);
    return state;
}

std::shared_ptr<GameState> GameStateComponent::GetState() {
    return state ? state : CreateState();
}

void GameStateComponent::GetSystemsRecursively(std::vector<GameSystem*>& list, engine::Transform& transform) {
    engine::GameObject& object = transform.gameObject();
    // An inactive object cuts off its whole subtree, even children that are active themselves.
    if (!object.activeSelf()) {
        return;
    }
    // At most one system per object: the first.
    if (auto* gameSystem = dynamic_cast<GameSystem*>(object.GetComponent<IGameSystem>())) {
        list.push_back(gameSystem);
    }
    for (engine::Transform* child : transform.children()) {
        GetSystemsRecursively(list, *child);
    }
}

void GameStateComponent::FillSystemNames(const std::vector<GameSystem*>& list) {
    systemNames.clear();
    for (const GameSystem* s : list) {
        systemNames.push_back(ClassName(typeid(*s)));
    }
}

} // namespace Corvel

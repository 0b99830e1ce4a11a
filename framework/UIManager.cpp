/*
 * Start collects the scene's screens into two class-wide lists, one of all screens and one keyed
 * by exact class, and ties them to the bootstrap's state events. Opening or closing by class goes
 * through the keyed list, while state changes walk the full one. Both hold handles, and the
 * lookups after Start skip those whose screen is gone.
 */
#include "framework/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/Bootstrap.h"
#include "framework/TypeName.h"

namespace Corvel {

void UIManager::Start() {
    uiScreens.clear();
    uiScreensByType.clear();
    for (UIScreen* s : gameObject().scene()->FindObjectsOfType<UIScreen>()) {
        uiScreens.emplace_back(s);
    }
    std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> byType;
    for (const auto& ref : uiScreens) {
        UIScreen* s = ref.Get();
        const std::type_index type = typeid(*s);
        // A plain UIScreen has no class of its own to be found by, so several may coexist; they
        // still follow state changes through uiScreens.
        if (type == std::type_index(typeid(UIScreen))) {
            continue;
        }
        for (const auto& entry : byType) {
            if (entry.first == type) {
                throw std::invalid_argument("two screens of the class " + ClassName(type) + ", on '" +
                                            entry.second->gameObject().name + "' and '" +
                                            s->gameObject().name + "'");
            }
        }
        byType.emplace_back(type, ref);
    }
    // Assigned only after the duplicate check has passed for every screen, so a throw leaves the
    // keyed list empty.
    uiScreensByType = std::move(byType);

    Bootstrap* bootstrap = &Bootstrap::Required();
    for (const auto& entry : uiScreensByType) {
        bootstrap->itemsToInject.push_back(entry.second.Get());
        entry.second->Subscribe();
    }
    bootstrap->StateEnterEvent.Subscribe([](GameStateID id) { TryOpenScreenWithState(id); });
    bootstrap->StateExitEvent.Subscribe([](GameStateID) { CloseAllScreens(); });
    // Closing also activates each screen's elementsToShowOnHide, so the scene starts in the same
    // condition as after a state exit.
    CloseAllScreens();
}

// Matches the exact class: asking for a base of a registered screen finds nothing.
UIScreen* UIManager::Registered(std::type_index type, bool required) {
    for (const auto& entry : uiScreensByType) {
        if (entry.first == type && entry.second.Get() != nullptr) {
            return entry.second.Get();
        }
    }
    if (required) {
        throw std::out_of_range("no screen of the class " + ClassName(type) + " is registered");
    }
    return nullptr;
}

void UIManager::OpenScreen(std::type_index type) {
    if (UIScreen* s = Registered(type, false)) {
        s->Open();
    }
}

void UIManager::CloseScreen(std::type_index type) {
    if (UIScreen* s = Registered(type, false)) {
        s->Close();
    }
}

void UIManager::CloseAllScreens() {
    for (UIScreen* s : Screens()) {
        s->Close();
    }
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    for (UIScreen* s : Screens()) {
        s->TryOpenWithState(id);
    }
}

// Returns a copy, so a screen's Open or Close may change the list without upsetting the caller's
// loop.
std::vector<UIScreen*> UIManager::Screens() {
    std::vector<UIScreen*> out;
    for (const auto& ref : uiScreens) {
        if (UIScreen* s = ref.Get()) {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<std::pair<std::type_index, UIScreen*>> UIManager::ScreensByType() {
    std::vector<std::pair<std::type_index, UIScreen*>> out;
    for (const auto& [type, ref] : uiScreensByType) {
        if (UIScreen* s = ref.Get()) {
            out.emplace_back(type, s);
        }
    }
    return out;
}

} // namespace Corvel

/*
 * Connects the HUD button and two keys to the resource cheats. `activate` is read once for the
 * button, at init, but on every update for the keys, so changing it later affects the keys alone.
 */
#include "interface/CheatsSystem.h"

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

void CheatsSystem::OnInit() {
    if (!activate) {
        return;
    }
    if (engine::Button* cheats = screen->Cheats()) {
        // The listener holds a Ref instead of `this`, so a click after the system is gone does
        // nothing.
        cheats->onClick.AddListener([self = engine::Ref<CheatsSystem>(this)] {
            if (CheatsSystem* live = self.Get()) {
                live->Add();
            }
        });
    }
}

void CheatsSystem::OnUpdate() {
    if (!activate) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::Space)) {
        Add();
    }
    if (engine::Input::GetKeyDown(engine::Key::C)) {
        ClearPlayerRes();
    }
}

void CheatsSystem::Add() {
    for (EResourceType type : AllResourceTypes) {
        player->resourcesData.Credit(type, count);
    }
    RequestGameSave();
}

void CheatsSystem::ClearPlayerRes() {
    for (EResourceType type : AllResourceTypes) {
        player->resourcesData.GetRes(type).SetRes(0);
    }
}

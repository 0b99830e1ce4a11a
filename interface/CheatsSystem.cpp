#include "interface/CheatsSystem.h"

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

#include <algorithm>
#include <climits>

void CheatsSystem::OnInit() {
    if (!activate) {
        return;
    }
    if (engine::Button* cheats = screen->Cheats()) {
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
        Resource& resource = player->resourcesData.GetRes(type);
        const long long wanted = static_cast<long long>(resource.Res()) + count;
        resource.SetRes(static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
    }
    RequestGameSave();
}

void CheatsSystem::ClearPlayerRes() {
    for (EResourceType type : AllResourceTypes) {
        player->resourcesData.GetRes(type).SetRes(0);
    }
}

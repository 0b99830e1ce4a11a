#pragma once
// One mission of the chain, as authored.
#include "engine/core/FieldChecks.h"
#include "engine/render_data/Sprite.h"
#include "model/GameEnums.h"

#include <string>
#include <vector>

struct MissionObject {
    // GetResource, Build or Upgrade: decides the check made at take-up.
    EMissionType generalMissionType = EMissionType::GetResource;
    // Reports of exactly this kind advance the mission.
    EMissionType missionType = EMissionType::GetTree;
    EObjectType objectType = EObjectType::None;
    EResourceType resourceType = EResourceType::Money;
    std::string description;
    int count = 1;
    int rewardCount = 0;
    engine::SpriteId sprite;
    // Granted every time the mission is taken up.
    int addMoney = 0;
    // Analytics step name; empty outside the tutorial.
    std::string eventName;
    // Scene tags shown by the camera tour, in order.
    std::vector<std::string> cameraTargets;
    std::string arrowTarget;

    template <class F> static void Fields(F& f) {
        f("generalMissionType", &MissionObject::generalMissionType);
        f("missionType", &MissionObject::missionType);
        f("objectType", &MissionObject::objectType);
        f("resourceType", &MissionObject::resourceType);
        f("description", &MissionObject::description);
        f("count", &MissionObject::count, engine::AtLeast(1));
        f("rewardCount", &MissionObject::rewardCount, engine::AtLeast(0));
        f("sprite", &MissionObject::sprite);
        f("addMoney", &MissionObject::addMoney, engine::AtLeast(0));
        f("eventName", &MissionObject::eventName);
        f("cameraTargets", &MissionObject::cameraTargets);
        f("arrowTarget", &MissionObject::arrowTarget);
    }
};

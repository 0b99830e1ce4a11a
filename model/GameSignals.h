/*
 * Declares each signal as its own struct over engine::Signal, with the payload types as template
 * arguments. Larger payloads travel as records that are filled once by their constructor and
 * cannot be changed afterwards.
 */
#pragma once
// The typed signals through which game systems talk, and their payload records.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/signals/Signal.h"
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

class CharacterComponent;

struct ResourceAddData {
    ResourceAddData(engine::Vec3 position, int toAdd, EResourceType type, bool isWorldPos, bool isPlayer,
                    engine::Ref<engine::Transform> parent)
        : Position(position), ToAdd(toAdd), Type(type), IsWorldPos(isWorldPos), IsPlayer(isPlayer),
          Parent(std::move(parent)) {}

    // Const members still allow the record to be copied but rule out assignment, so a copy cannot
    // be overwritten with another record.
    const engine::Vec3 Position;
    const int ToAdd;
    const EResourceType Type;
    const bool IsWorldPos;
    const bool IsPlayer;
    // Kept as a handle: listeners animate under it after the dispatch returns.
    const engine::Ref<engine::Transform> Parent;
};

struct ResourceSpawnData {
    ResourceSpawnData(CharacterComponent* character, engine::Vec3 position, EResourceType type, int count)
        : Position(position), Count(count), Type(type), Character(character) {}

    const engine::Vec3 Position;
    const int Count;
    const EResourceType Type;
    // The const applies to the pointer, not to the character. It is a raw pointer, so the record
    // does not own the character.
    CharacterComponent* const Character;
};

struct ResourcesChangedSignal : engine::Signal<EResourceType> {};
struct AddResourceSignal : engine::Signal<ResourceAddData, bool> {};
struct SpawnResourceSignal : engine::Signal<ResourceSpawnData> {};
// BuildSignal and EnergySignal carry the same payload; only their separate types tell them apart.
struct BuildSignal : engine::Signal<EObjectType> {};
struct EnergySignal : engine::Signal<EObjectType> {};
struct ActivateWireSignal : engine::Signal<EObjectType, bool> {};
struct ActivateTutorWire : engine::Signal<EObjectType, bool, bool> {};
struct ShowInfoSignal : engine::Signal<int> {};
struct UpgradeSignal : engine::Signal<EUpgradeType> {};

/*
 * Hands the shared objects to every system the bootstrap knows. Process only subscribes; the
 * gathering waits for the pre-start event, so items that installers add in between are included.
 */
#include "framework/InjectionsInstaller.h"

#include "engine/core/Asset.h"
#include "framework/Bootstrap.h"
#include "framework/GameSystem.h"
#include "framework/Injector.h"

namespace Corvel {

void InjectionsInstaller::Process() {
    Bootstrap::Required().GamePreStartEvent.Subscribe([this] { Inject(); });
}

void InjectionsInstaller::Inject() {
    Bootstrap& bootstrap = *Bootstrap::Instance();
    std::vector<GameSystem*> systems;
    for (const auto& entry : bootstrap.systems) {
        systems.push_back(entry.second);
    }
    // Works on a copy, so the bootstrap's list stays unchanged. Assets appended here win over its
    // items, since the last match fills a field.
    std::vector<engine::Object*> items = bootstrap.itemsToInject;
    for (const engine::Asset* asset : additionalInjections) {
        items.push_back(const_cast<engine::Asset*>(asset));
    }
    if (items.empty()) {
        return;
    }
    Process(systems, items);
}

void InjectionsInstaller::Process(std::span<GameSystem* const> systems,
                                  std::span<engine::Object* const> items) {
    Injector in(items);
    for (GameSystem* system : systems) {
        system->DeclareInjections(in);
    }
}

} // namespace Corvel

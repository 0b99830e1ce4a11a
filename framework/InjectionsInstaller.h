#pragma once
// Arranges the injection pass: right after the installers, every game system
// gets the shared objects its injection points ask for.
#include "framework/Installer.h"

#include <span>
#include <utility>
#include <vector>

namespace engine {
class Asset;
class Object;
} // namespace engine

namespace Corvel {

class GameSystem;

class InjectionsInstaller : public Installer {
public:
    // Offered after the bootstrap's own items.
    std::vector<const engine::Asset*> additionalInjections;

    int Order() const override { return 100; }
    void Process() override;
    void Inject();
    // The pass proper: each declared field ends up with the last matching item.
    static void Process(std::span<GameSystem* const> systems, std::span<engine::Object* const> items);

    template <class F> static void Fields(F& f) {
        f("additionalInjections", &InjectionsInstaller::additionalInjections);
    }
};

} // namespace Corvel

#pragma once
// Base of the installer components.
#include "engine/core/Component.h"
#include "framework/IInstaller.h"

namespace Corvel {

class Installer : public engine::Component, public IInstaller {
public:
    int Order() const override = 0;
    void Process() override = 0;

protected:
    Installer() = default;
};

} // namespace Corvel

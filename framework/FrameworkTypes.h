#pragma once
// Registers the framework's components as content types, so a scene file can
// hold a bootstrap, installers, state components with systems and screens.
namespace Corvel {

void RegisterFrameworkTypes();

} // namespace Corvel

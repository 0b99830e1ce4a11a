#pragma once
// Registers the HUD screen, the loading system, the analytics wrapper, the
// settings panels and the debug cheats.
void RegisterInterfaceTypes();

#pragma once
// Registers the HUD screen, the loading system and the analytics wrapper.
void RegisterInterfaceTypes();

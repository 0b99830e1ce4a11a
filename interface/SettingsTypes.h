#pragma once
// Registers the settings panels and the debug cheats.
void RegisterSettingsTypes();

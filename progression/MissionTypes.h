#pragma once
// Registers the mission chain, the guide arrows, the tutorial runner and its
// step kinds, and (through RegisterSettingsTypes) the settings panels and cheats.
void RegisterMissionTypes();

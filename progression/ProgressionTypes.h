#pragma once
// Registers the mission chain, the guide arrows, the tutorial runner and its
// step kinds, and the player upgrades.
void RegisterProgressionTypes();

#pragma once
// Content types of the player-upgrade shop: the building, the window and its rows, the system.
void RegisterUpgradeTypes();

#pragma once
// Registers the character, movement and camera components and systems.
void RegisterPlayerTypes();

#pragma once
// Registers the progression components and systems.
void RegisterProgressionTypes();

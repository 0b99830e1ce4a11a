#pragma once

// Registers every content type the shipped content uses: the engine's, the
// framework's and the game's. Safe to call more than once.
void RegisterGameTypes();

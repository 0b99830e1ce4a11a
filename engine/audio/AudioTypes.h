#pragma once
namespace engine {
// The sound bank asset and the ambient sound component.
void RegisterAudioTypes();
} // namespace engine

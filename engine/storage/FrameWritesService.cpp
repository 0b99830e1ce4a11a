#include "engine/storage/FrameWritesService.h"

#include "engine/storage/PreferenceStore.h"

namespace engine {

FrameWritesService::FrameWritesService(World& w) : Service(w) {
    PreferenceStore::Current().SetFrameWrites(true);
}

FrameWritesService::~FrameWritesService() {
    if (PreferenceStore::HasCurrent()) {
        PreferenceStore::Current().SetFrameWrites(false);
    }
}

void FrameWritesService::LateStep() {
    // A store set after this service was made (a test's, a new data folder)
    // joins in at its first frame.
    if (PreferenceStore::HasCurrent()) {
        PreferenceStore& store = PreferenceStore::Current();
        store.SetFrameWrites(true);
        store.EndFrame();
    }
}

void FrameWritesService::SceneUnloading() {
    // The next scene reads what this one saved from the disk.
    if (PreferenceStore::HasCurrent()) {
        PreferenceStore::Current().Flush();
    }
}

} // namespace engine

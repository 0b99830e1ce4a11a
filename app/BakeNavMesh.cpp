/*
 * Walks the scenes by index, builds each one's navigation mesh from its geometry and saves it
 * where the service looks for the baked file. Storage is redirected to a temporary folder for the
 * whole run. A mesh that cannot be written is reported and the remaining scenes are still baked.
 */
#include "app/BakeNavMesh.h"

#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameTypes.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

// Loading a scene wakes its components; whatever they store goes to a
// scratch folder, never to the player's.
class ScratchDataDirectory {
public:
    ScratchDataDirectory()
        : path(std::filesystem::temp_directory_path() /
               ("millstead-bake-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        std::filesystem::create_directories(path);
        engine::SetDataDirectory(path);
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    // The store and the signal hub are let go before their folder is deleted. A folder that cannot
    // be removed is ignored, since a destructor must not throw.
    ~ScratchDataDirectory() {
        engine::PreferenceStore::SetCurrent(nullptr);
        engine::SignalHub::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

private:
    std::filesystem::path path;
};

} // namespace

int RunBakeNavMesh(const Options& options, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    // Declared before the world, so it is destroyed after it and the folder outlives the
    // components.
    const ScratchDataDirectory scratch;
    engine::NavMeshService::SetCacheFolder({});
    engine::NavMeshService::UseBakedMeshes(false); // built from the geometry, whatever is stored
    engine::World world{{.contentDir = options.contentDir}};
    int result = 0;
    for (int index = 0;; ++index) {
        std::filesystem::path scene;
        try {
            scene = world.content().SceneByIndex(index);
        } catch (const engine::ContentError&) {
            // The end of the list shows only as an exception. At index 0 it means there is no
            // scene to bake at all, which is an error for the caller.
            if (index == 0) {
                throw;
            }
            break;
        }
        world.LoadSceneNow(scene);
        auto& nav = world.GetService<engine::NavMeshService>();
        const auto file = engine::NavMeshService::BakedFile(world.content().ResolvePath(scene));
        if (!nav.Build()) {
            // Removes the file of an earlier bake, which would no longer match the scene.
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            out << scene.string() << ": no walkable surface, nothing baked\n";
        } else if (nav.SaveMesh(file)) {
            out << file.string() << ": " << nav.polygonCount() << " polygons\n";
        } else {
            err << "millstead: cannot write " << file.string() << "\n";
            result = 1;
        }
    }
    // The switch is static and outlives this function's world, so it is put back.
    engine::NavMeshService::UseBakedMeshes(true);
    return result;
}

} // namespace app

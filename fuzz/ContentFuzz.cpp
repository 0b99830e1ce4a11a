// Fuzz target: one content file, read by the loader the way the game reads
// its files. The input takes the place of a shipped file of its kind (a scene,
// a template, an asset file or the build list) in a scratch content folder
// that holds the rest of the shipped content. A ContentError is the loader
// doing its job; any other exception, a crash or a sanitizer report is a finding.
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct AssetFile {
    fs::path path;
    std::set<std::string> ids;
};

fs::path shipped;
fs::path scratch;
std::vector<AssetFile> shippedAssets;

std::set<std::string> AssetIds(const json& doc) {
    std::set<std::string> ids;
    auto add = [&ids](const json& a) {
        if (a.is_object() && a.contains("id") && a["id"].is_string()) {
            ids.insert(a["id"].get<std::string>());
        }
    };
    if (doc.is_object() && doc.contains("assets") && doc["assets"].is_array()) {
        for (const json& a : doc["assets"]) {
            add(a);
        }
    } else {
        add(doc);
    }
    return ids;
}

enum class Kind { Scene, Template, Assets, BuildList };

Kind KindOf(const json& doc) {
    if (!doc.is_object() || doc.contains("objects") || doc.contains("settings")) {
        return Kind::Scene; // unreadable text lands here too
    }
    if (doc.contains("assets") || doc.contains("type")) {
        return Kind::Assets;
    }
    if (doc.contains("scenes")) {
        return Kind::BuildList;
    }
    return Kind::Template;
}

void Link(const fs::path& target, const fs::path& link) {
    fs::remove_all(link);
    fs::create_symlink(target, link);
}

// The shipped files around the input, which replaces the asset files whose ids it defines.
void PrepareScratch(Kind kind, const json& doc) {
    fs::remove(scratch / "prefabs" / "FuzzInput.json");
    Link(shipped / "build.json", scratch / "build.json");
    fs::remove_all(scratch / "assets");
    fs::create_directories(scratch / "assets");
    const std::set<std::string> ids = kind == Kind::Assets ? AssetIds(doc) : std::set<std::string>{};
    for (const AssetFile& file : shippedAssets) {
        const bool replaced = std::any_of(file.ids.begin(), file.ids.end(),
                                          [&ids](const std::string& id) { return ids.count(id); });
        if (!replaced) {
            Link(file.path, scratch / "assets" / file.path.filename());
        }
    }
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    fs::remove_all(file);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    engine::Log::SetQuiet(true);
    shipped = engine::DefaultContentDirectory();
    scratch = fs::temp_directory_path() / ("millstead-fuzz-content-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "prefabs");
    Link(shipped / "scenes", scratch / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "prefabs")) {
        Link(entry.path(), scratch / "prefabs" / entry.path().filename());
    }
    for (const auto& entry : fs::recursive_directory_iterator(shipped / "assets")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            shippedAssets.push_back({entry.path(), AssetIds(json::parse(in))});
        }
    }
    std::atexit([] { fs::remove_all(scratch); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const json doc = json::parse(data, data + size, nullptr, false);
    const Kind kind = KindOf(doc);
    PrepareScratch(kind, doc);
    engine::WorldOptions options;
    options.contentDir = scratch;
    engine::World world(options);
    engine::Scene scene(&world, false);
    try {
        switch (kind) {
        case Kind::Scene:
            Write(scratch / "input.json", data, size);
            world.content().LoadScene(scene, scratch / "input.json");
            break;
        case Kind::Template:
            Write(scratch / "prefabs" / "FuzzInput.json", data, size);
            world.content().LoadSceneJson(scene, json::parse(R"({"objects": [{"prefab": "FuzzInput"}]})"),
                                          "placement of FuzzInput");
            break;
        case Kind::Assets:
            Write(scratch / "assets" / "input.json", data, size);
            world.content().LoadAssets();
            break;
        case Kind::BuildList:
            Write(scratch / "build.json", data, size);
            for (int index = 0;; ++index) {
                world.content().SceneByIndex(index); // ends with the error past the last
            }
        }
    } catch (const engine::ContentError&) {
    }
    return 0;
}

#pragma once
// The game's authored content under one folder: configuration assets
// (assets/), templates (prefabs/), scenes (scenes/) and the build list
// (build.json). Everything is validated as it is read.
#include "engine/core/Asset.h"
#include "engine/core/ContentError.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Scene;
class GameObject;
class Transform;
class ReadContext;

// Look and feel of a scene, read by the renderer.
struct SceneSettings {
    float skyColor[4] = {0.56f, 0.78f, 0.93f, 1};
    float fogColor[4] = {0.75f, 0.86f, 0.93f, 1};
    float fogStart = 40;
    float fogEnd = 140;
    float ambient[4] = {0.45f, 0.47f, 0.52f, 1};
    float sunDirection[3] = {-0.4f, -1.0f, -0.3f};
    float sunColor[4] = {1, 0.96f, 0.88f, 1};
};

class Content {
public:
    Content(World& world, std::filesystem::path root);
    ~Content();

    // Limits that keep hostile content from exhausting the stack or the float range.
    static constexpr int kMaxJsonDepth = 256;
    static constexpr int kMaxObjectDepth = 64;
    static constexpr float kMaxCoordinate = 1e6f;

    const std::filesystem::path& root() const { return rootDir; }

    // Every file under assets/; read once, on first need.
    void LoadAssets();
    // Asset from a JSON text (tests, tools).
    Asset& AddAsset(const nlohmann::json& definition, const std::string& label);
    const Asset* FindAsset(std::string_view id);
    template <class T> const T& GetAsset(std::string_view id) {
        const T* t = dynamic_cast<const T*>(FindAsset(id));
        if (t == nullptr) {
            throw ContentError("assets", std::string(id), "no asset of the requested kind with this id");
        }
        return *t;
    }
    template <class T> std::vector<const T*> AssetsOfType() {
        LoadAssets();
        std::vector<const T*> out;
        for (const auto& a : assetList) {
            if (auto* t = dynamic_cast<const T*>(a.get())) {
                out.push_back(t);
            }
        }
        return out;
    }

    // The root of a template, from prefabs/<name>.json, loaded on first use.
    GameObject& GetTemplate(std::string_view name);
    // A template defined from JSON text (tests).
    GameObject& DefineTemplate(const std::string& name, const nlohmann::json& definition);

    // Scene files by build index (build.json).
    std::filesystem::path SceneByIndex(int index) const;
    std::filesystem::path ResolvePath(const std::filesystem::path& file) const;

    // Builds the scene's objects; on any error the scene is left empty.
    void LoadScene(Scene& scene, const std::filesystem::path& file);
    void LoadSceneJson(Scene& scene, const nlohmann::json& document, const std::string& label);
    const SceneSettings& sceneSettings() const { return settings; }

    // Reads every asset, template and scene of the build list without running anything, and
    // returns every fault found (empty when the content is sound).
    std::vector<ContentError> Validate();

    // Builds one object tree described by JSON under parent (content format).
    GameObject& BuildObject(const nlohmann::json& node, Transform* parent, ReadContext& ctx);

private:
    GameObject& BuildTemplate(const std::string& name, const nlohmann::json& definition,
                              const std::string& label);
    void BuildNodes(const nlohmann::json& nodes, Transform* parent, ReadContext& ctx);
    void BuildNode(const nlohmann::json& node, Transform* parent, ReadContext& ctx);
    void RunChecks(const Scene& scene, size_t firstRoot, ReadContext& ctx);
    // The build list's scenes; what is wrong with the list goes to errors.
    std::vector<std::filesystem::path> ListedScenes(std::vector<ContentError>& errors) const;
    // The listed scenes, then every other scene file that no scene includes.
    void CheckScenes(const std::vector<std::filesystem::path>& listed, std::vector<ContentError>& errors);
    nlohmann::json ReadJsonFile(const std::filesystem::path& file) const;
    Asset& CreateAsset(const nlohmann::json& definition, ReadContext& ctx);
    // The object itself: a copy of its template, or a new one.
    GameObject& MakeObject(const nlohmann::json& node, Transform* parent, ReadContext& ctx);
    // Id, tag, layer, placement and whether it outlives scene loads.
    void ReadObjectFields(GameObject& object, const nlohmann::json& node, ReadContext& ctx);
    void ApplyOverrides(GameObject& object, const nlohmann::json& overrides, ReadContext& ctx);
    void AddComponents(GameObject& object, const nlohmann::json& list, ReadContext& ctx);
    // `whole`: the node describes the object entirely (not an override), so
    // each field that must be given is there.
    void ReadFields(Object& target, const std::vector<struct FieldInfo>& fields, const nlohmann::json& node,
                    ReadContext& ctx, std::initializer_list<const char*> structural, bool whole = true);
    void ReadSettings(const nlohmann::json& node, ReadContext& ctx);

    World& world;
    std::filesystem::path rootDir;
    bool assetsLoaded = false;
    std::vector<std::unique_ptr<Asset>> assetList;
    std::map<std::string, Asset*, std::less<>> assetsById;
    std::map<std::string, GameObject*, std::less<>> templates;
    std::vector<std::string> loadingTemplates;
    // Object levels above the template being read: where its objects will sit at least.
    int templateDepth = 0;
    std::vector<std::string> including;
    // Every file included since validation began (relative to the root).
    std::set<std::string> includedFiles;
    SceneSettings settings;
    std::vector<ContentError>* collecting = nullptr; // set while validating
};

} // namespace engine

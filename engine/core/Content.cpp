#include "engine/core/Content.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/PlainJson.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Levels of objects above and including t.
int DepthOf(const Transform* t) {
    int depth = 0;
    for (; t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

// Levels of objects in the tree under root, counting root.
int HeightOf(const Transform& root) {
    int height = 0;
    // An explicit stack pairs each object with its level, so a deep tree costs no call stack. A
    // root with one child and one grandchild gives levels 1, 2 and 3, so the height is 3.
    std::vector<std::pair<const Transform*, int>> open{{&root, 1}};
    while (!open.empty()) {
        auto [t, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (const Transform* child : t->children()) {
            open.emplace_back(child, level + 1);
        }
    }
    return height;
}

// Far beyond the map, and far enough from the float limits that physics stays finite.
void CheckPlacement(const Vec3& v, ReadContext& ctx) {
    // Used for positions and for scales; a value exactly at the limit passes.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(v[i]) > Content::kMaxCoordinate) {
            ctx.Fail("each value must lie within -1e6..1e6");
        }
    }
}

} // namespace

Content::Content(World& w, std::filesystem::path root) : world(w), rootDir(std::move(root)) {}
Content::~Content() = default;

std::filesystem::path Content::ResolvePath(const std::filesystem::path& file) const {
    // The error_code form keeps a failed lookup from throwing. A path that is absolute or exists
    // from the working folder is used as it is; any other is taken under the root, so a missing
    // file is reported with its root path.
    std::error_code ec;
    return file.is_absolute() || std::filesystem::exists(file, ec) ? file : rootDir / file;
}

namespace {
// The plain tree builder, refusing a text nested deeper than the limit as the
// container past it opens: one pass that checks and builds (the parser's
// callback form looks through an array's elements at each object's end,
// which made a wide scene load in quadratic time).
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(json& result, int limit, const std::filesystem::path& file)
        : tree(result), most(limit), source(file) {}

    bool null() { return tree.null(); }
    bool boolean(bool v) { return tree.boolean(v); }
    bool number_integer(json::number_integer_t v) { return tree.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return tree.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        return tree.number_float(v, text);
    }
    bool string(json::string_t& v) { return tree.string(v); }
    bool binary(json::binary_t& v) { return tree.binary(v); }
    bool start_object(std::size_t n) { return Enter() && tree.start_object(n); }
    bool key(json::string_t& k) { return tree.key(k); }
    bool end_object() { return --depth, tree.end_object(); }
    bool start_array(std::size_t n) { return Enter() && tree.start_array(n); }
    bool end_array() { return --depth, tree.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return tree.parse_error(at, token, e);
    }

private:
    bool Enter() {
        if (++depth > most) {
            throw ContentError(source.string(), "", "nested deeper than " + std::to_string(most) + " levels");
        }
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<json> tree;
    int depth = 0;
    int most;
    const std::filesystem::path& source;
};
} // namespace

json Content::ReadJsonFile(const std::filesystem::path& file) const {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        throw ContentError(file.string(), "", "is a folder, not a content file");
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        throw ContentError(file.string(), "", "cannot open the file");
    }
    // One read of the whole file (a stream copy costs more than the parse of a small one).
    std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw ContentError(file.string(), "", "cannot read the file");
    }
    // The content's plain JSON is read quickly; anything else (and every
    // fault, with its message) is nlohmann's.
    if (std::optional<json> quick = ReadPlainJson(text, kMaxJsonDepth)) {
        return std::move(*quick);
    }
    // Refused while the tree is built, so nothing later walks a tree deep
    // enough to exhaust the stack.
    try {
        json result;
        DepthLimitedBuilder builder(result, kMaxJsonDepth, file);
        json::sax_parse(text, &builder);
        return result;
    } catch (const json::parse_error& e) {
        throw ContentError(file.string(), "", std::string("not valid JSON: ") + e.what());
    } catch (const json::exception& e) {
        // Numbers too large for a double land here.
        throw ContentError(file.string(), "", std::string("not usable JSON: ") + e.what());
    }
}

void Content::ReadFields(Object& target, const std::vector<FieldInfo>& fields, const json& node,
                         ReadContext& ctx, std::initializer_list<const char*> structural, bool whole) {
    for (const auto& [key, value] : node.items()) {
        if (std::any_of(structural.begin(), structural.end(), [&](const char* k) { return key == k; })) {
            continue;
        }
        auto it =
            std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
        ReadContext::Step step(ctx, key);
        if (it == fields.end()) {
            ctx.Fail("unknown field \"" + key + "\"");
        }
        it->read(target, value, ctx);
    }
    // Fields left out keep their defaults, which are checked like written values.
    for (const FieldInfo& f : fields) {
        if (f.given && !node.contains(f.name) && whole) {
            ctx.Fail("the field \"" + f.name + "\" must be given");
        }
        if (f.check) {
            ReadContext::Step step(ctx, f.name);
            f.check(target, ctx);
        }
    }
}

// ---- assets ---------------------------------------------------------------

Asset& Content::CreateAsset(const json& def, ReadContext& ctx) {
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string()) {
        ctx.Fail("an asset needs a \"type\" text");
    }
    if (!def.contains("id") || !def["id"].is_string()) {
        ctx.Fail("an asset needs an \"id\" text");
    }
    const AssetType* type = TypeRegistry::Global().FindAsset(def["type"].get<std::string>());
    if (type == nullptr) {
        ReadContext::Step step(ctx, "type");
        ctx.Fail("unknown asset type \"" + def["type"].get<std::string>() + "\"");
    }
    const std::string id = def["id"].get<std::string>();
    if (assetsById.count(id) != 0) {
        ReadContext::Step step(ctx, "id");
        ctx.Fail("duplicate asset id \"" + id + "\"");
    }
    auto asset = type->create();
    asset->id = id;
    asset->typeName = type->name;
    // A refused asset is freed here; the references read before its fault
    // must not be resolved into it later (validate goes on past the fault).
    const size_t deferredBefore = ctx.DeferredCount();
    try {
        ReadFields(*asset, type->fields, def, ctx, {"type", "id"});
        if (type->check) {
            type->check(*asset, ctx);
        }
    } catch (...) {
        ctx.DropDeferredFrom(deferredBefore);
        throw;
    }
    Asset& ref = *asset;
    assetsById[id] = asset.get();
    assetList.push_back(std::move(asset));
    return ref;
}

Asset& Content::AddAsset(const json& def, const std::string& label) {
    // File assets come first, so the new one can refer to them and a clash of ids is found here.
    LoadAssets();
    ReadContext ctx(*this, world.templates(), label);
    ctx.collect = collecting;
    Asset& asset = CreateAsset(def, ctx);
    ctx.RunDeferred();
    return asset;
}

void Content::LoadAssets() {
    if (assetsLoaded) {
        return;
    }
    // Set before any reading, so a lookup made while the files load returns at once instead of
    // starting the load again.
    assetsLoaded = true;
    const auto dir = rootDir / "assets";
    if (!std::filesystem::exists(dir)) {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the load order, and so which of two duplicate
    // ids is refused, the same on each run.
    std::sort(files.begin(), files.end());
    // Create every asset first, then resolve references between them.
    std::vector<std::unique_ptr<ReadContext>> contexts;
    for (const auto& file : files) {
        // Each file's context is kept until the end, so that references put off here still report
        // the right file when they run after the last file is read.
        auto ctx = std::make_unique<ReadContext>(*this, world.templates(), file.string());
        ctx->collect = collecting;
        ctx->Attempt([&] {
            const json doc = ReadJsonFile(file);
            if (doc.is_object() && doc.contains("assets")) {
                ReadContext::Step step(*ctx, "assets");
                if (!doc["assets"].is_array()) {
                    ctx->Fail("expected an array of assets");
                }
                for (size_t i = 0; i < doc["assets"].size(); ++i) {
                    ReadContext::Step item(*ctx, i);
                    // Each entry is attempted by itself, so during validation one bad asset need
                    // not hide the errors of the next.
                    ctx->Attempt([&] { CreateAsset(doc["assets"][i], *ctx); });
                }
            } else {
                CreateAsset(doc, *ctx);
            }
        });
        contexts.push_back(std::move(ctx));
    }
    for (auto& ctx : contexts) {
        ctx->RunDeferred();
    }
}

const Asset* Content::FindAsset(std::string_view id) {
    // The first lookup triggers the load; an unknown id gives null rather than an error.
    LoadAssets();
    auto it = assetsById.find(id);
    return it != assetsById.end() ? it->second : nullptr;
}

// ---- objects ----------------------------------------------------------------

namespace {

// A text field of an object, or the fallback when the node leaves it out.
std::string ReadText(const json& node, std::string_view key, const std::string& fallback, ReadContext& ctx) {
    auto it = node.find(key);
    if (it == node.end()) {
        return fallback;
    }
    ReadContext::Step step(ctx, std::string(key));
    std::string v;
    FieldCodec<std::string>::Read(v, *it, ctx);
    return v;
}

// Reads the node's `key`, when given, on its own: while validating, a broken
// field is listed and the rest of the object is still read.
template <class F> void ReadOptional(const json& node, std::string_view key, ReadContext& ctx, F&& read) {
    ctx.Attempt([&] {
        if (auto it = node.find(key); it != node.end()) {
            ReadContext::Step step(ctx, std::string(key));
            read(*it);
        }
    });
}

void ReadEnabled(Component& component, const json& node, ReadContext& ctx) {
    if (auto it = node.find("enabled"); it != node.end()) {
        ReadContext::Step step(ctx, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Read(enabled, *it, ctx);
        component.SetEnabled(enabled);
    }
}

} // namespace

void Content::ApplyOverrides(GameObject& object, const json& overrides, ReadContext& ctx) {
    if (!overrides.is_object()) {
        ctx.Fail("expected an object of \"[path:]Type\": {fields}");
    }
    for (const auto& [key, fields] : overrides.items()) {
        ReadContext::Step step(ctx, key);
        const size_t colon = key.rfind(':');
        const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        Transform* t = path.empty() ? &object.transform() : object.transform().Find(path);
        if (t == nullptr) {
            ctx.Fail("no child \"" + path + "\" in this template");
        }
        Component* target = nullptr;
        for (const auto& c : t->gameObject().components()) {
            if (c->type().name == typeName) {
                target = c.get();
                break;
            }
        }
        if (target == nullptr) {
            ctx.Fail("no component " + typeName + " to override");
        }
        if (!fields.is_object()) {
            ctx.Fail("expected an object of fields");
        }
        ReadEnabled(*target, fields, ctx);
        ReadFields(*target, *target->type().fields, fields, ctx, {"enabled"}, false);
    }
}

GameObject& Content::BuildObject(const json& node, Transform* parent, ReadContext& ctx) {
    if (!node.is_object()) {
        ctx.Fail("expected an object");
    }
    // Each part is attempted on its own: while validating, a broken field is
    // listed and the rest of the object (its children, the files they
    // include) is still read.
    ctx.Attempt([&] {
        detail::CheckKnownKeys(node, {}, ctx,
                               {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                                "components", "children", "prefab", "override", "dontDestroyOnLoad"});
    });
    GameObject& object = MakeObject(node, parent, ctx);
    ctx.RecordPlace(object);
    ReadObjectFields(object, node, ctx);
    ReadOptional(node, "override", ctx,
                 [&](const json& overrides) { ApplyOverrides(object, overrides, ctx); });
    ReadOptional(node, "components", ctx, [&](const json& list) { AddComponents(object, list, ctx); });
    if (auto it = node.find("children"); it != node.end()) {
        ReadContext::Step step(ctx, "children");
        if (!it->is_array()) {
            ctx.Fail("expected an array of objects");
        }
        BuildNodes(*it, &object.transform(), ctx);
    }
    ReadOptional(node, "active", ctx, [&](const json& value) {
        bool active = true;
        FieldCodec<bool>::Read(active, value, ctx);
        object.SetActive(active);
    });
    return object;
}

GameObject& Content::MakeObject(const json& node, Transform* parent, ReadContext& ctx) {
    if (!node.contains("prefab")) {
        if (DepthOf(parent) >= kMaxObjectDepth) {
            ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
        return ctx.scene.CreateObject(ReadText(node, "name", "GameObject", ctx), parent);
    }
    const std::string templateName = ReadText(node, "prefab", "", ctx);
    GameObject* source = nullptr;
    {
        ReadContext::Step step(ctx, "prefab");
        // The template's objects sit below this one and below every
        // template that holds it: counted before it is read, so a chain
        // of templates cannot recurse past the limit.
        struct Restore {
            int& depth;
            int saved;
            ~Restore() { depth = saved; }
        } restore{templateDepth, templateDepth};
        templateDepth += DepthOf(parent) + 1;
        if (templateDepth > kMaxObjectDepth) {
            ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                     " levels, counting the templates that hold them");
        }
        try {
            source = &GetTemplate(templateName);
        } catch (const ContentError& e) {
            ctx.Fail("template \"" + templateName + "\": " + e.what());
        }
    }
    if (DepthOf(parent) + HeightOf(source->transform()) > kMaxObjectDepth) {
        ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    GameObject& made = ctx.scene.Instantiate(*source, parent);
    made.name = ReadText(node, "name", made.name, ctx);
    return made;
}

void Content::ReadObjectFields(GameObject& object, const json& node, ReadContext& ctx) {
    ReadOptional(node, "id", ctx, [&](const json& value) {
        std::string id;
        FieldCodec<std::string>::Read(id, value, ctx);
        if (!ctx.ids.emplace(id, &object).second) {
            ctx.Fail("duplicate object id \"" + id + "\"");
        }
    });
    ReadOptional(node, "tag", ctx, [&](const json& value) {
        std::string tag;
        FieldCodec<std::string>::Read(tag, value, ctx);
        object.tag = tag;
    });
    ReadOptional(node, "layer", ctx, [&](const json& value) {
        int layer = object.layer();
        FieldCodec<int>::Read(layer, value, ctx);
        if (layer < 0 || layer > 31) {
            ctx.Fail("a layer is 0..31");
        }
        object.SetLayer(layer);
    });
    ReadOptional(node, "position", ctx, [&](const json& value) {
        Vec3 p;
        FieldCodec<Vec3>::Read(p, value, ctx);
        CheckPlacement(p, ctx);
        object.transform().SetLocalPosition(p);
    });
    ReadOptional(node, "rotation", ctx, [&](const json& value) {
        Quat q;
        FieldCodec<Quat>::Read(q, value, ctx);
        object.transform().SetLocalRotation(q);
    });
    ReadOptional(node, "scale", ctx, [&](const json& value) {
        Vec3 s(1);
        if (value.is_number()) {
            FieldCodec<float>::Read(s.x, value, ctx);
            s = Vec3(s.x);
        } else {
            FieldCodec<Vec3>::Read(s, value, ctx);
        }
        CheckPlacement(s, ctx);
        object.transform().SetLocalScale(s);
    });
    ReadOptional(node, "dontDestroyOnLoad", ctx,
                 [&](const json& value) { FieldCodec<bool>::Read(object.dontDestroyOnLoad, value, ctx); });
}

void Content::AddComponents(GameObject& object, const json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        ctx.Fail("expected an array of components");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step item(ctx, i);
        ctx.Attempt([&] {
            const json& cnode = list[i];
            if (!cnode.is_object() || !cnode.contains("type") || !cnode["type"].is_string()) {
                ctx.Fail("a component needs a \"type\" text");
            }
            const std::string typeName = cnode["type"].get<std::string>();
            ComponentType* type = TypeRegistry::Global().FindComponent(typeName);
            if (type == nullptr) {
                ReadContext::Step step(ctx, "type");
                ctx.Fail("unknown component type \"" + typeName + "\"");
            }
            if (!type->create) {
                ReadContext::Step step(ctx, "type");
                ctx.Fail("component type \"" + typeName + "\" cannot be created on its own");
            }
            Component& c = object.AddComponent(type->create(), *type);
            ReadEnabled(c, cnode, ctx);
            ReadFields(c, *type->fields, cnode, ctx, {"type", "enabled"});
        });
    }
}

void Content::BuildNodes(const json& nodes, Transform* parent, ReadContext& ctx) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        ReadContext::Step item(ctx, i);
        ctx.Attempt([&] { BuildNode(nodes[i], parent, ctx); });
    }
}

void Content::BuildNode(const json& node, Transform* parent, ReadContext& ctx) {
    {
        if (!node.is_object() || !node.contains("include")) {
            BuildObject(node, parent, ctx);
            return;
        }
        // {"include": "scenes/part.json"}: that file's objects stand here, sharing this file's ids.
        if (node.size() != 1 || !node["include"].is_string()) {
            ctx.Fail("an include is {\"include\": \"path/in/content.json\"} alone");
        }
        const std::string name = node["include"].get<std::string>();
        if (std::find(including.begin(), including.end(), name) != including.end()) {
            ctx.Fail("\"" + name + "\" includes itself");
        }
        const auto path = rootDir / name;
        includedFiles.insert(std::filesystem::path(name).lexically_normal().generic_string());
        const json doc = ReadJsonFile(path);
        ReadContext::Detour detour(ctx, path.string());
        including.push_back(name);
        struct Pop {
            std::vector<std::string>& list;
            ~Pop() { list.pop_back(); }
        } pop{including};
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc.size() != 1) {
            ctx.Fail("an included file is {\"objects\": [...]} alone");
        }
        ReadContext::Step step(ctx, "objects");
        BuildNodes(doc["objects"], parent, ctx);
    }
}

// ---- templates ----------------------------------------------------------------

GameObject& Content::BuildTemplate(const std::string& name, const json& definition,
                                   const std::string& label) {
    Scene& store = world.templates();
    ReadContext ctx(*this, store, label);
    ctx.collect = collecting;
    const size_t rootsBefore = store.rootTransforms().size();
    // Pushed before building, so a nested GetTemplate for the same name sees the cycle.
    loadingTemplates.push_back(name);
    GameObject* built = nullptr;
    try {
        built = &BuildObject(definition, nullptr, ctx);
        ctx.RunDeferred();
    } catch (...) {
        loadingTemplates.pop_back();
        // Templates it loaded on the way stay; only its own partial tree goes.
        std::vector<GameObject*> partial;
        for (size_t i = rootsBefore; i < store.rootTransforms().size(); ++i) {
            GameObject* root = &store.rootTransforms()[i]->gameObject();
            const bool isTemplate = std::any_of(templates.begin(), templates.end(),
                                                [root](const auto& t) { return t.second == root; });
            if (!isTemplate) {
                partial.push_back(root);
            }
        }
        // Destroyed in a second loop, because removing a root changes the list the first one
        // walks.
        for (GameObject* root : partial) {
            store.DestroyImmediate(*root);
        }
        throw;
    }
    loadingTemplates.pop_back();
    // Registered only after its deferred work has run, so a template whose build throws is not
    // found by name. A later definition of the same name replaces the entry.
    templates[name] = built;
    return *built;
}

GameObject& Content::DefineTemplate(const std::string& name, const json& definition) {
    return BuildTemplate(name, definition, "template " + name);
}

GameObject& Content::GetTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end()) {
        return *it->second;
    }
    const std::string key(name);
    if (std::find(loadingTemplates.begin(), loadingTemplates.end(), key) != loadingTemplates.end()) {
        throw ContentError("prefabs/" + key + ".json", "", "the template contains itself");
    }
    // Templates that name templates (as references) recurse as deep as their chain.
    if (loadingTemplates.size() >= static_cast<size_t>(kMaxObjectDepth)) {
        throw ContentError("prefabs/" + key + ".json", "",
                           "templates nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    const auto file = rootDir / "prefabs" / (key + ".json");
    return BuildTemplate(key, ReadJsonFile(file), file.string());
}

// ---- scenes ---------------------------------------------------------------------

std::filesystem::path Content::SceneByIndex(int index) const {
    const auto file = rootDir / "build.json";
    const json doc = ReadJsonFile(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw ContentError(file.string(), "/scenes", "expected an array of scene files");
    }
    if (index < 0 || static_cast<size_t>(index) >= doc["scenes"].size() ||
        !doc["scenes"][index].is_string()) {
        throw ContentError(file.string(), "/scenes/" + std::to_string(index),
                           "no scene with this build index");
    }
    return rootDir / doc["scenes"][index].get<std::string>();
}

void Content::ReadSettings(const json& node, ReadContext& ctx) {
    if (!node.is_object()) {
        ctx.Fail("expected an object");
    }
    // Built from the defaults in a local copy and assigned at the end: a key left out takes its
    // default, not the previous scene's value, and a throw leaves the old settings whole.
    SceneSettings s;
    auto colour = [&](const char* key, float* out) {
        if (auto it = node.find(key); it != node.end()) {
            ReadContext::Step step(ctx, key);
            Color c;
            FieldCodec<Color>::Read(c, *it, ctx);
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
    };
    auto number = [&](const char* key, float& out) {
        if (auto it = node.find(key); it != node.end()) {
            ReadContext::Step step(ctx, key);
            FieldCodec<float>::Read(out, *it, ctx);
        }
    };
    detail::CheckKnownKeys(
        node, {}, ctx, {"skyColor", "fogColor", "fogStart", "fogEnd", "ambient", "sunDirection", "sunColor"});
    colour("skyColor", s.skyColor);
    colour("fogColor", s.fogColor);
    colour("ambient", s.ambient);
    colour("sunColor", s.sunColor);
    number("fogStart", s.fogStart);
    number("fogEnd", s.fogEnd);
    if (auto it = node.find("sunDirection"); it != node.end()) {
        ReadContext::Step step(ctx, "sunDirection");
        Vec3 d;
        FieldCodec<Vec3>::Read(d, *it, ctx);
        s.sunDirection[0] = d.x, s.sunDirection[1] = d.y, s.sunDirection[2] = d.z;
    }
    settings = s;
}

void Content::LoadSceneJson(Scene& scene, const json& doc, const std::string& label) {
    LoadAssets();
    ReadContext ctx(*this, scene, label);
    ctx.collect = collecting;
    // New roots are appended, so everything past this count is ours to undo.
    const size_t rootsBefore = scene.rootTransforms().size();
    scene.BeginBatch();
    try {
        if (!doc.is_object()) {
            ctx.Fail("expected a scene object with \"objects\"");
        }
        // Validation goes on past a broken field to the objects (and the files they include).
        ctx.Attempt([&] { detail::CheckKnownKeys(doc, {}, ctx, {"settings", "objects"}); });
        if (auto it = doc.find("settings"); it != doc.end()) {
            ReadContext::Step step(ctx, "settings");
            ctx.Attempt([&] { ReadSettings(*it, ctx); });
        }
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            ctx.Fail("expected \"objects\": an array of objects");
        }
        {
            ReadContext::Step step(ctx, "objects");
            BuildNodes(*objects, nullptr, ctx);
        }
        ctx.RunDeferred();
        RunChecks(scene, rootsBefore, ctx);
    } catch (...) {
        while (scene.rootTransforms().size() > rootsBefore) {
            scene.DestroyImmediate(scene.rootTransforms().back()->gameObject());
        }
        scene.EndBatch();
        throw;
    }
    scene.EndBatch();
}

void Content::RunChecks(const Scene& scene, size_t firstRoot, ReadContext& ctx) {
    std::vector<const Transform*> open;
    // Pushed in reverse, so that the stack gives them back in file order: roots A and B go in as
    // B, A and come out as A, B.
    for (size_t i = scene.rootTransforms().size(); i > firstRoot; --i) {
        open.push_back(scene.rootTransforms()[i - 1]);
    }
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject().components()) {
            if (c->type().check) {
                ctx.Attempt([&] { c->type().check(*c, ctx); });
            }
        }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) {
            open.push_back(*it);
        }
    }
}

namespace {

// Runs f, listing the content fault it throws, if any.
template <class F> void Collect(std::vector<ContentError>& errors, F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        errors.push_back(e);
    }
}

// The templates in dir by name, sorted: the order their faults are listed in.
std::vector<std::string> TemplateNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every content file anywhere below dir, sorted.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<ContentError> Content::Validate() {
    std::vector<ContentError> errors;
    collecting = &errors;
    struct Stop {
        std::vector<ContentError>*& slot;
        ~Stop() { slot = nullptr; }
    } stop{collecting};
    Collect(errors, [&] { LoadAssets(); });
    for (const auto& name : TemplateNames(rootDir / "prefabs")) {
        Collect(errors, [&] { GetTemplate(name); });
    }
    const std::vector<std::filesystem::path> listed = ListedScenes(errors);
    includedFiles.clear();
    CheckScenes(listed, errors);
    return errors;
}

std::vector<std::filesystem::path> Content::ListedScenes(std::vector<ContentError>& errors) const {
    std::vector<std::filesystem::path> scenes;
    Collect(errors, [&] {
        const json doc = ReadJsonFile(rootDir / "build.json");
        const size_t count =
            doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array() ? doc["scenes"].size() : 0;
        SceneByIndex(0); // names what is wrong with the list itself
        for (size_t i = 0; i < count; ++i) {
            Collect(errors, [&] { scenes.push_back(SceneByIndex(static_cast<int>(i))); });
        }
    });
    return scenes;
}

void Content::CheckScenes(const std::vector<std::filesystem::path>& listed,
                          std::vector<ContentError>& errors) {
    auto checkScene = [&](const std::filesystem::path& file) {
        Collect(errors, [&] {
            // A scene that holds objects but runs nothing: no component wakes.
            Scene scratch(&world, false);
            LoadScene(scratch, file);
        });
    };
    std::error_code ec;
    std::vector<std::filesystem::path> checked;
    for (const auto& file : listed) {
        checkScene(file);
        checked.push_back(std::filesystem::weakly_canonical(file, ec));
    }
    // Any scene file can be started with --scene, listed or not; a file that
    // another scene includes is checked there, in the ids of its includer.
    for (const auto& file : FilesBelow(rootDir / "scenes")) {
        const auto canonical = std::filesystem::weakly_canonical(file, ec);
        if (std::find(checked.begin(), checked.end(), canonical) != checked.end()) {
            continue;
        }
        const std::string relative = std::filesystem::relative(file, rootDir, ec).generic_string();
        if (includedFiles.count(relative) != 0) {
            continue;
        }
        checkScene(file);
        checked.push_back(canonical);
    }
}

void Content::LoadScene(Scene& scene, const std::filesystem::path& file) {
    const auto path = ResolvePath(file);
    LoadSceneJson(scene, ReadJsonFile(path), path.string());
}

} // namespace engine

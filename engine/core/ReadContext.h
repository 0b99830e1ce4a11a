#pragma once
// State of one content file being read: where we are (for error messages),
// the object ids of the file, and the reference fixes to run once every
// object of the file exists.
#include "engine/core/ContentError.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Content;
class Scene;
class GameObject;

class ReadContext {
public:
    ReadContext(Content& content, Scene& scene, std::string file)
        : content(content), scene(scene), file(std::move(file)) {}

    Content& content;
    Scene& scene;
    std::string file; // changes while an included file is read
    std::unordered_map<std::string, GameObject*> ids;

    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file, Pointer(), reason); }
    // Fails at the place in content that made `object` (or its nearest ancestor made in this load).
    [[noreturn]] void FailAt(const GameObject& object, const std::string& reason) const;
    std::string Pointer() const;
    void RecordPlace(const GameObject& object) { places[&object] = {file, Pointer()}; }

    // Set while validating: each failure is kept here and reading goes on with the next
    // object, reference or check, so one pass lists every fault.
    std::vector<ContentError>* collect = nullptr;
    template <class F> void Attempt(F&& f) {
        if (collect == nullptr) {
            f();
            return;
        }
        try {
            f();
        } catch (const ContentError& e) {
            collect->push_back(e);
        }
    }

    // Scoped step into a key or index of the JSON document.
    class Step {
    public:
        Step(ReadContext& ctx, std::string key) : ctx(ctx) { ctx.path.push_back(std::move(key)); }
        Step(ReadContext& ctx, size_t index) : ctx(ctx) { ctx.path.push_back(std::to_string(index)); }
        ~Step() { ctx.path.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& ctx;
    };

    // Reads another file for a while: errors name it, and places restart at its root.
    class Detour {
    public:
        Detour(ReadContext& ctx, std::string otherFile)
            : ctx(ctx), savedFile(std::exchange(ctx.file, std::move(otherFile))),
              savedPath(std::move(ctx.path)) {
            ctx.path.clear();
        }
        ~Detour() {
            ctx.file = std::move(savedFile);
            ctx.path = std::move(savedPath);
        }
        Detour(const Detour&) = delete;
        Detour& operator=(const Detour&) = delete;

    private:
        ReadContext& ctx;
        std::string savedFile;
        std::vector<std::string> savedPath;
    };

    // Runs f after the whole file is built; failures name the current place.
    void Defer(std::function<void()> f);
    void RunDeferred();
    // Fixes deferred so far; DropDeferredFrom forgets those made after a
    // count, when what they would write into is thrown away.
    size_t DeferredCount() const { return deferred.size(); }
    void DropDeferredFrom(size_t count) { deferred.resize(std::min(count, deferred.size())); }

    // "#id" or "#id/Child/Path" within this file, "@Template" for a template root.
    GameObject* ResolveObject(std::string_view reference);

private:
    std::vector<std::string> path;
    std::unordered_map<const GameObject*, std::pair<std::string, std::string>> places;
    struct Deferred {
        std::string file;
        std::vector<std::string> path;
        std::function<void()> fix;
    };
    std::vector<Deferred> deferred;
};

} // namespace engine

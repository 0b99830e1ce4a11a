/*
 * Builds error locations, runs postponed fixes and resolves object references while content is
 * read. A deferred fix carries the file and path current when it was queued, so its errors name
 * that place.
 */
#include "engine/core/ReadContext.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"

namespace engine {

std::string ReadContext::Pointer() const {
    std::string out;
    // Steps "objects" and "2" give "/objects/2"; the root gives an empty string.
    for (const auto& p : path) {
        out += '/';
        out += p;
    }
    return out;
}

void ReadContext::FailAt(const GameObject& object, const std::string& reason) const {
    // An object without a recorded place borrows its nearest recorded ancestor's; with none, only
    // the file is named.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto it = places.find(&t->gameObject()); it != places.end()) {
            throw ContentError(it->second.first, it->second.second, reason);
        }
    }
    throw ContentError(file, "", reason);
}

void ReadContext::Defer(std::function<void()> f) {
    deferred.push_back({file, path, std::move(f)});
}

void ReadContext::RunDeferred() {
    // Moved out first, so a fix that defers more work does not alter the list being looped over;
    // that work waits for the next call.
    auto batch = std::move(deferred);
    deferred.clear();
    const auto savedPath = path;
    const auto savedFile = file;
    for (auto& d : batch) {
        file = d.file;
        path = d.path;
        Attempt(d.fix);
    }
    path = savedPath;
    file = savedFile;
}

GameObject* ReadContext::ResolveObject(std::string_view reference) {
    if (reference.size() < 2 || (reference[0] != '#' && reference[0] != '@')) {
        Fail("bad reference \"" + std::string(reference) +
             "\": expected \"#id\", \"#id/Child\" or \"@Template\"");
    }
    const size_t slash = reference.find('/');
    // "#a/B/C" splits into head "a" and child path "B/C".
    const std::string head(
        reference.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
    GameObject* base = nullptr;
    if (reference[0] == '#') {
        auto it = ids.find(head);
        if (it == ids.end()) {
            Fail("no object with id \"" + head + "\"");
        }
        base = it->second;
    } else {
        base = &content.GetTemplate(head);
    }
    if (slash == std::string_view::npos) {
        return base;
    }
    Transform* t = base->transform().Find(reference.substr(slash + 1));
    if (t == nullptr) {
        Fail("no object at \"" + std::string(reference) + "\"");
    }
    return &t->gameObject();
}

} // namespace engine

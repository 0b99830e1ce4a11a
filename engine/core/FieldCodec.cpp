/*
 * Parses a colour from hex text or a number array, and gives the header's templates two helpers:
 * one spells out an object's place in the hierarchy, the other refuses JSON keys that no field has
 * claimed.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>

namespace engine {

using detail::ReadFinite;

void FieldCodec<Color>::Read(Color& c, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked first because std::stoi would also take a sign or a leading space
        // within a pair.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        auto channel = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // "#ff8000" has seven characters: ff gives 1, 80 gives 128/255 or about 0.502, 00 gives 0,
        // and alpha defaults to 1.
        c = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
        !std::all_of(j.begin(), j.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
        ctx.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    }
    c = {ReadFinite<float>(j[0], ctx), ReadFinite<float>(j[1], ctx), ReadFinite<float>(j[2], ctx),
         j.size() == 4 ? ReadFinite<float>(j[3], ctx) : 1.0f};
}

namespace detail {

std::string ObjectPath(const GameObject& o) {
    std::string path = o.name;
    for (const Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name + "/" + path;
    }
    return path;
}

void CheckKnownKeys(const nlohmann::json& j, const std::vector<std::string>& names, ReadContext& ctx,
                    std::initializer_list<const char*> extra) {
    for (const auto& [key, value] : j.items()) {
        const bool known = std::find(names.begin(), names.end(), key) != names.end() ||
                           std::any_of(extra.begin(), extra.end(), [&](const char* e) { return key == e; });
        if (!known) {
            // Stepping into the key first makes the failure point at it rather than at the
            // enclosing object.
            ReadContext::Step step(ctx, key);
            ctx.Fail("unknown field \"" + key + "\"");
        }
    }
}

} // namespace detail
} // namespace engine

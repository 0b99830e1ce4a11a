#pragma once
// How each kind of authored value is read from content, copied into an
// instantiated object and written to a dump. Included by type registration
// code only; component headers just declare
//     template <class F> static void Fields(F& f) { f("speed", &Self::speed); }
#include "engine/core/Asset.h"
#include "engine/core/Content.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Optional names for an enumeration: specialise with
//   static constexpr std::pair<E, const char*> values[] = {{E::A, "A"}, ...};
template <class E> struct EnumNames;

// Declared without a body, so a field whose type has no codec stops compilation instead of being
// skipped. The second parameter carries the enable_if conditions.
template <class T, class = void> struct FieldCodec;

namespace detail {
// The call is never evaluated, and with a void return type the body of Fields is not instantiated,
// so int will do as the visitor type.
template <class T>
concept HasFields = requires(int& dummy) {
    T::template Fields<int>(dummy);
};
// False while EnumNames<E> is only declared. A specialisation must be visible before the enum's
// codec is first used.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};
// Joins object names from the root down, as in "Farm/Barn/Door". Siblings with equal names give
// equal paths.
std::string ObjectPath(const GameObject& o);

// A number that the target type holds as a finite value (1e39 is no float).
template <class T> T ReadFinite(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Fail("expected a number");
    }
    const double d = j.get<double>();
    // The range is tested on the double, before the cast, because converting a value outside the
    // target's range is undefined behaviour. std::abs covers both signs.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Fail("the number " + j.dump() + " is too large");
    }
    return static_cast<T>(d);
}
} // namespace detail

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Fail("expected true or false");
        }
        v = j.get<bool>();
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const T& v) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Fail("expected a whole number");
        }
        // Checked before narrowing: 2^40 must not quietly become 0.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                              : std::in_range<T>(j.get<int64_t>());
        // JSON integers are stored as signed or unsigned, so each kind is compared in its own
        // 64-bit type. For uint8_t, 300 fails because it exceeds 255, and -1 fails std::in_range.
        if (!fits) {
            ctx.Fail("the whole number " + j.dump() + " is out of range (" +
                     std::to_string(std::numeric_limits<T>::min()) + ".." +
                     std::to_string(std::numeric_limits<T>::max()) + ")");
        }
        v = j.get<T>();
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const T& v) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& v, const nlohmann::json& j, ReadContext& ctx) { v = detail::ReadFinite<T>(j, ctx); }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const T& v) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Fail("expected a text");
        }
        v = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            std::underlying_type_t<E> raw{};
            FieldCodec<std::underlying_type_t<E>>::Read(raw, j, ctx);
            // Fitting the underlying type is not enough for a named enum: with 0, 1 and 2 listed,
            // 3 is refused. Without names there is no list to compare with, so a value that fits
            // is taken.
            if constexpr (detail::NamedEnum<E>) {
                const auto& names = EnumNames<E>::values;
                if (std::none_of(std::begin(names), std::end(names),
                                 [raw](const auto& n) { return n.first == static_cast<E>(raw); })) {
                    ctx.Fail("no value " + std::to_string(raw) + " in this enumeration");
                }
            }
            v = static_cast<E>(raw);
            return;
        }
        if constexpr (detail::NamedEnum<E>) {
            if (j.is_string()) {
                for (const auto& [value, name] : EnumNames<E>::values) {
                    if (j.get<std::string>() == name) {
                        v = value;
                        return;
                    }
                }
                ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        ctx.Fail("expected an enumeration value");
    }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const E& v) {
        if constexpr (detail::NamedEnum<E>) {
            for (const auto& [value, name] : EnumNames<E>::values) {
                if (value == v) {
                    return name;
                }
            }
        }
        // Values without a name are written as their number, which also covers enums that have no
        // name table.
        return static_cast<int>(v);
    }
};

namespace detail {
// out must have room for N contiguous floats. Elements are stored as they are read, so a failure
// at the third leaves the first two overwritten.
template <int N> void ReadFloats(float* out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        }
        out[i] = ReadFinite<float>(j[i], ctx);
    }
}
} // namespace detail

template <int N> struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        detail::ReadFloats<N>(&v[0], j, ctx);
    }
    static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const V& v) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) {
            a.push_back(v[i]);
        }
        return a;
    }
};

// Rotations are authored as Euler degrees [x, y, z].
template <> struct FieldCodec<Quat> {
    static void Read(Quat& q, const nlohmann::json& j, ReadContext& ctx) {
        Vec3 e;
        detail::ReadFloats<3>(&e[0], j, ctx);
        q = math::Euler(e);
    }
    static void Copy(Quat& d, const Quat& s, const CloneMap&) { d = s; }
    // The angles are recovered from the quaternion, so a dump can show another triple than the
    // authored one: [180, 0, 0] and [0, 180, 180] are the same rotation.
    static nlohmann::json Write(const Quat& q) { return FieldCodec<Vec3>::Write(math::EulerAngles(q)); }
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static void Read(Color& c, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected an array");
        }
        // Clearing first makes resize create fresh elements; otherwise a record whose JSON omits a
        // key would keep the value of the old element at that index.
        v.clear();
        // The full size is set before the first element is read. Reference and asset elements hand
        // their address to a deferred step, and growing the vector inside the loop could move them
        // and leave those addresses dangling.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Step step(ctx, i);
            FieldCodec<T>::Read(v[i], j[i], ctx);
        }
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            // Going through the element codec, rather than assigning the whole vector, redirects
            // references inside the list to the clones too.
            FieldCodec<T>::Copy(d[i], s[i], m);
        }
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (const auto& x : v) {
            a.push_back(FieldCodec<T>::Write(x));
        }
        return a;
    }
};

// References to objects, transforms and components: "#id", "#id/Child", "@Template".
template <class T> struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& r, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected a reference such as \"#id\"");
        }
        std::string reference = j.get<std::string>();
        Ref<T>* slot = &r;
        // The step may run after this call returns, so it holds its own copy of the text. The
        // object that owns the field must not move, and ctx must stay alive, until then.
        ctx.Defer([slot, reference, &ctx] {
            GameObject* o = ctx.ResolveObject(reference);
            if constexpr (std::is_same_v<T, GameObject>) {
                slot->Reset(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                slot->Reset(&o->transform());
            } else {
                T* c = o->GetComponent<T>();
                if (c == nullptr) {
                    ctx.Fail("\"" + reference + "\" has no component of the referenced kind");
                }
                slot->Reset(c);
            }
        });
    }
    // A reference into the cloned tree moves to the matching clone, and one that points outside it
    // keeps its target. With A cloned to A2, a reference to A becomes A2, while one to B stays B.
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
        T* target = s.Get();
        if (target == nullptr) {
            d.Reset();
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = m.find(target);
            d.Reset(it != m.end() ? it->second : target);
        } else if constexpr (std::is_same_v<T, Transform>) {
            auto it = m.find(&target->gameObject());
            d.Reset(it != m.end() ? &it->second->transform() : target);
        } else {
            auto it = m.find(&target->gameObject());
            if (it == m.end()) {
                d = s;
                return;
            }
            // Components are paired by position: index 2 of the original maps to index 2 of the
            // clone. The clone must therefore already have its components in the same order;
            // without a counterpart the reference ends up empty.
            const auto& from = target->gameObject().components();
            const auto& to = it->second->components();
            for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
                if (from[i].get() == target) {
                    d.Reset(dynamic_cast<T*>(to[i].get()));
                    return;
                }
            }
            d.Reset();
        }
    }
    static nlohmann::json Write(const Ref<T>& r) {
        T* t = r.Get();
        if (t == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ObjectPath(*t);
        } else {
            // A component is written as its owner's path, so the dump does not tell which of the
            // owner's components is meant.
            return detail::ObjectPath(t->gameObject());
        }
    }
};

// Assets by id.
template <class A> struct FieldCodec<const A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void Read(const A*& a, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            a = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected an asset id");
        }
        std::string id = j.get<std::string>();
        const A** slot = &a;
        // Deferred like an object reference, so a missing id or an asset of the wrong kind is
        // reported when the step runs, not here.
        ctx.Defer([slot, id, &ctx] {
            const Asset* found = ctx.content.FindAsset(id);
            if (found == nullptr) {
                ctx.Fail("no asset \"" + id + "\"");
            }
            const A* typed = dynamic_cast<const A*>(found);
            if (typed == nullptr) {
                ctx.Fail("asset \"" + id + "\" is a " + found->typeName + ", not the kind this field needs");
            }
            *slot = typed;
        });
    }
    static void Copy(const A*& d, const A* const& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const A* a) {
        return a != nullptr ? nlohmann::json(a->id) : nlohmann::json();
    }
};

namespace detail {
// Visits the fields of a plain record to read, copy or write it.
template <class S> struct StructReader {
    S& target;
    const nlohmann::json& j;
    ReadContext& ctx;
    std::vector<std::string> names;
    template <class C, class V> void operator()(const char* name, V C::*member) {
        names.emplace_back(name);
        // An absent key leaves the member as it was, which is how defaults set in the record
        // survive.
        if (auto it = j.find(name); it != j.end()) {
            ReadContext::Step step(ctx, name);
            FieldCodec<V>::Read(target.*member, *it, ctx);
        }
    }
    // Checked whether or not the field is written, so a default must pass too.
    template <class C, class V, class Check>
    void operator()(const char* name, V C::*member, const Check& check) {
        (*this)(name, member);
        // The plain overload has already left its own step, so the name is entered again for the
        // check. With AtLeast(1), a default of 0 and no key in the JSON, this fails.
        ReadContext::Step step(ctx, name);
        check(target.*member, ctx);
    }
};
template <class S> struct StructCopier {
    S& target;
    const S& source;
    const CloneMap& map;
    template <class C, class V> void operator()(const char*, V C::*member) {
        FieldCodec<V>::Copy(target.*member, source.*member, map);
    }
    template <class C, class V, class Check> void operator()(const char* name, V C::*member, const Check&) {
        (*this)(name, member);
    }
};
template <class S> struct StructWriter {
    const S& source;
    nlohmann::json& out;
    template <class C, class V> void operator()(const char* name, V C::*member) {
        out[name] = FieldCodec<V>::Write(source.*member);
    }
    template <class C, class V, class Check> void operator()(const char* name, V C::*member, const Check&) {
        (*this)(name, member);
    }
};
// names holds the visited fields and extra adds keys the caller accepts besides them; a key in
// neither fails.
void CheckKnownKeys(const nlohmann::json& j, const std::vector<std::string>& names, ReadContext& ctx,
                    std::initializer_list<const char*> extra = {});
} // namespace detail

// Plain records with a static Fields template, nested in other fields.
template <class S>
struct FieldCodec<S, std::enable_if_t<detail::HasFields<S> && !std::is_base_of_v<Object, S>>> {
    static void Read(S& s, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an object");
        }
        detail::StructReader<S> r{s, j, ctx, {}};
        S::Fields(r);
        detail::CheckKnownKeys(j, r.names, ctx);
        // static void CheckContent(const S&, ReadContext&): rules between the record's fields.
        if constexpr (requires(const S& v, ReadContext& c) { S::CheckContent(v, c); }) {
            S::CheckContent(s, ctx);
        }
    }
    static void Copy(S& d, const S& s, const CloneMap& m) {
        detail::StructCopier<S> c{d, s, m};
        S::Fields(c);
    }
    static nlohmann::json Write(const S& s) {
        nlohmann::json out = nlohmann::json::object();
        detail::StructWriter<S> w{s, out};
        S::Fields(w);
        return out;
    }
};

// Builds the type-erased field list of a component or asset class T.
template <class T> class FieldListBuilder {
public:
    explicit FieldListBuilder(std::vector<FieldInfo>& out) : out(out) {}
    template <class C, class V> void operator()(const char* name, V C::*member) {
        // The member may be declared in a base of T, which lets a class register inherited fields.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        // Taking the object as Object lets fields of different types share one list. The
        // static_cast is not checked at run time, so an entry must be used with objects that
        // really are T.
        f.read = [member](Object& o, const nlohmann::json& j, ReadContext& ctx) {
            FieldCodec<V>::Read(static_cast<T&>(o).*member, j, ctx);
        };
        f.copy = [member](Object& d, const Object& s, const CloneMap& m) {
            FieldCodec<V>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, m);
        };
        f.write = [member](const Object& s) {
            return FieldCodec<V>::Write(static_cast<const T&>(s).*member);
        };
        out.push_back(std::move(f));
    }
    template <class C, class V, class Check>
    void operator()(const char* name, V C::*member, const Check& check) {
        (*this)(name, member);
        // The call above has just appended this field's entry, so back() is the right one. The
        // check is stored apart from read, so it can also be run for a field the JSON left out.
        out.back().check = [member, check](const Object& o, ReadContext& ctx) {
            check(static_cast<const T&>(o).*member, ctx);
        };
    }

    template <class C, class V> void operator()(const char* name, V C::*member, Given) {
        (*this)(name, member);
        out.back().given = true;
    }

private:
    std::vector<FieldInfo>& out;
};

} // namespace engine

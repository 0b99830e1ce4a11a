#pragma once
// One system's side of the injection pass. A system class lists its injection
// points in DeclareInjections (calling its base first); each listed field gets
// the last offered item that is of the field's class or derives from it.
#include "engine/core/Ref.h"

#include <functional>
#include <span>

namespace Corvel {

class Injector {
public:
    explicit Injector(std::span<engine::Object* const> items) : items(items) {}

    template <class T> void Field(T*& field) {
        for (engine::Object* item : items) {
            if (auto* match = dynamic_cast<T*>(item)) {
                field = match;
            }
        }
    }

    template <class T> void Field(engine::Ref<T>& field) {
        T* raw = field.Get();
        Field(raw);
        field.Reset(raw);
    }

    // For classes the framework only declares: the game's cast does the matching.
    template <class T, class Cast> void Field(T*& field, const Cast& cast) {
        for (engine::Object* item : items) {
            if (item == nullptr) {
                continue;
            }
            if (T* match = cast(item)) {
                field = match;
            }
        }
    }

private:
    std::span<engine::Object* const> items;
};

} // namespace Corvel

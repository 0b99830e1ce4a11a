#pragma once
// Gives a component class one globally reachable instance. The first instance
// to be created destroys every other active one, so a scene holding several
// copies ends up with the first.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "framework/TypeName.h"

#include <typeinfo>

namespace Corvel {

template <class T> class Singleton : public engine::Component {
public:
    // The live instance, or nullptr (a handle, so it never dangles past its object).
    static T* Instance() { return instance.Get(); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        for (T* other : gameObject().scene()->template FindObjectsOfType<T>()) {
            if (other == self) {
                continue;
            }
            engine::Log::Error("Found duplicate Singleton in scene hierarchy. Type of: " +
                               ClassName(typeid(T)) + " and GO name: " + other->gameObject().name + "!");
            gameObject().scene()->DestroyImmediate(other->gameObject());
        }
        instance.Reset(self);
    }

    void OnApplicationQuit() override { instance.Reset(); }

protected:
    Singleton() = default;
    static void SetInstance(T* value) { instance.Reset(value); }

private:
    static inline engine::Ref<T> instance;
};

// A singleton that survives scene loads; a later instance destroys itself.
template <class T> class DontDestroySingleton : public Singleton<T> {
public:
    void Awake() override {
        if (Singleton<T>::Instance() != nullptr) {
            this->gameObject().scene()->DestroyImmediate(this->gameObject());
            return;
        }
        Singleton<T>::SetInstance(static_cast<T*>(this));
        this->transform().SetParent(nullptr, true);
        this->gameObject().dontDestroyOnLoad = true;
    }

protected:
    DontDestroySingleton() = default;
};

} // namespace Corvel

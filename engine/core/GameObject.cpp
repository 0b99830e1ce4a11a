#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene), xform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (value != objectLayer) {
        objectLayer = value;
        if (ownerScene != nullptr) {
            ownerScene->TransformMoved(*this);
        }
    }
}

void GameObject::SetActive(bool value) {
    ownerScene->SetObjectActive(*this, value);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, ComponentType& type) {
    // The reference is taken before the move empties the pointer; it stays usable only while the
    // object keeps the component.
    Component& ref = *component;
    Attach(std::move(component), type);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, ComponentType& type) {
    ownerScene->Attach(*this, std::move(component), type);
}

} // namespace engine

#pragma once
// What an object looks like: a built-in primitive or a named mesh, drawn with
// a shared material, optionally tinted per renderer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render_data/Material.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

enum class PrimitiveMesh { None, Box, Cylinder, Cone, Sphere, Capsule, Plane };

template <class E> struct EnumNames;
template <> struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {
        {PrimitiveMesh::None, "None"},         {PrimitiveMesh::Box, "Box"},
        {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Cone, "Cone"},
        {PrimitiveMesh::Sphere, "Sphere"},     {PrimitiveMesh::Capsule, "Capsule"},
        {PrimitiveMesh::Plane, "Plane"}};
};

class MeshRenderer : public Component {
public:
    using RegistryTag = MeshRenderer; // the renderer draws them every frame
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // A mesh asset by name; when set it replaces the primitive.
    std::string meshName;
    const Material* sharedMaterial = nullptr;
    // Authored tint used instead of the material's colour.
    bool overrideColor = false;
    Color color{1, 1, 1, 1};
    bool castShadows = true;
    bool receiveShadows = true;
    // Also drawn as a flat see-through shape wherever something else hides it,
    // so what the player follows is never lost behind a wall.
    bool silhouette = false;

    // This renderer's own material: made on first use as a copy of the shared
    // one, so changing it (a tween, a highlight) touches no other renderer.
    Material& material();
    // The instance when one was made, else null.
    Material* materialInstance() const { return instance.get(); }
    // Drops the instance: the renderer follows the shared material again.
    void ResetMaterial() { instance.reset(); }

    // The colour the renderer draws with: the instance's, else the override,
    // else the shared material's, else white.
    Color DrawColor() const;
    Color DrawEmission() const;

    template <class F> static void Fields(F& f) {
        f("mesh", &MeshRenderer::mesh);
        f("meshName", &MeshRenderer::meshName);
        f("material", &MeshRenderer::sharedMaterial);
        f("overrideColor", &MeshRenderer::overrideColor);
        f("color", &MeshRenderer::color);
        f("castShadows", &MeshRenderer::castShadows);
        f("receiveShadows", &MeshRenderer::receiveShadows);
        f("silhouette", &MeshRenderer::silhouette);
    }

private:
    std::unique_ptr<Material> instance;
};

} // namespace engine

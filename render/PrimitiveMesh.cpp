/*
 * Turns a shape name into a kind, and a kind into a flat-shaded triangle list in local space.
 * BuildPrimitive picks the dimensions, and the helpers append corners to its one Builder, whose
 * list it then hands over. The box and the flat shapes go straight to Builder::Quad, while round
 * ones describe a profile from bottom to top that Revolve sweeps into quads. All faces end in
 * Builder::Triangle, which settles winding and normal from a rough outward hint.
 */
#include "render/PrimitiveMesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace render {
namespace {

constexpr float Pi = 3.14159265358979f;

struct Builder {
    std::vector<MeshVertex> out;

    // Adds a triangle; the normal is the face normal, flipped to point away
    // from the shape's axis so winding slips cannot turn a face inside out.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A quad touching the axis has two corners in one point, so half of it has no area;
        // dropping that half also avoids a division by zero.
        if (len < 1e-8f) {
            return;
        }
        n /= len;
        // Swapping two corners reverses the winding along with the normal, so faces stay
        // counter-clockwise seen from outside, as the culling in MeshPass expects.
        if (glm::dot(n, outward) < 0) {
            std::swap(b, c);
            n = -n;
        }
        out.push_back({a, n});
        out.push_back({b, n});
        out.push_back({c, n});
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
};

glm::vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void Box(Builder& b) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = sign;
            glm::vec3 u(0), v(0);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            // u, v and the axis follow in cyclic order, so this winding suits the positive side;
            // Triangle flips it for the negative one.
            b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

// A ring-by-ring surface of revolution around +y; profile gives (radius, y).
void Revolve(Builder& b, const std::vector<glm::vec2>& profile, int segments) {
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Pi * s / segments;
        float a1 = 2 * Pi * (s + 1) / segments;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            glm::vec2 p = profile[i], q = profile[i + 1];
            glm::vec3 v00 = Ring(a0, p.x, p.y), v01 = Ring(a1, p.x, p.y);
            glm::vec3 v10 = Ring(a0, q.x, q.y), v11 = Ring(a1, q.x, q.y);
            glm::vec3 mid = (v00 + v01 + v10 + v11) * 0.25f;
            glm::vec3 outward = mid - glm::vec3(0, (p.y + q.y) * 0.5f, 0);
            if (glm::length(outward) < 1e-6f) {
                outward = glm::vec3(0, q.y - p.y, 0);
            }
            // Discs (flat steps of the profile) face along y.
            if (std::abs(p.y - q.y) < 1e-6f) {
                // The sign of y picks the side, so a profile needs its bottom disc at or below 0
                // and its top disc above.
                outward = glm::vec3(0, p.y > 0 ? 1 : -1, 0);
            }
            b.Quad(v00, v01, v11, v10, outward);
        }
    }
}

void Sphere(Builder& b, float radius, float halfBody, int rings, int segments) {
    std::vector<glm::vec2> profile;
    // Bottom cap, then the (optional) straight body, then the top cap.
    for (int i = 0; i <= rings / 2; ++i) {
        float t = -Pi / 2 + Pi * i / rings;
        profile.push_back({std::cos(t) * radius, std::sin(t) * radius - halfBody});
    }
    // The middle ring comes twice, 2 * halfBody apart, which makes the capsule's wall from -0.5 to
    // 0.5. For a sphere both copies coincide and the empty band is dropped.
    for (int i = rings / 2; i <= rings; ++i) {
        float t = -Pi / 2 + Pi * i / rings;
        profile.push_back({std::cos(t) * radius, std::sin(t) * radius + halfBody});
    }
    // Rounding in cos leaves the poles slightly off the axis; zero closes them in one point.
    profile.front().x = 0;
    profile.back().x = 0;
    Revolve(b, profile, segments);
}

} // namespace

PrimitiveKind PrimitiveFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "sphere") {
        return PrimitiveKind::Sphere;
    }
    if (n == "cylinder") {
        return PrimitiveKind::Cylinder;
    }
    if (n == "capsule") {
        return PrimitiveKind::Capsule;
    }
    if (n == "cone") {
        return PrimitiveKind::Cone;
    }
    if (n == "plane") {
        return PrimitiveKind::Plane;
    }
    if (n == "quad") {
        return PrimitiveKind::Quad;
    }
    // Unknown and empty names become a box.
    return PrimitiveKind::Box;
}

// The sizes here must match HalfExtents in MeshPass.cpp, which bounds shapes for view culling and
// shadows.
std::vector<MeshVertex> BuildPrimitive(PrimitiveKind kind) {
    Builder b;
    switch (kind) {
    case PrimitiveKind::Box:
    case PrimitiveKind::Count:
        Box(b);
        break;
    case PrimitiveKind::Sphere:
        Sphere(b, 0.5f, 0, 8, 12);
        break;
    case PrimitiveKind::Capsule:
        Sphere(b, 0.5f, 0.5f, 8, 12);
        break;
    case PrimitiveKind::Cylinder:
        Revolve(b, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 12);
        break;
    case PrimitiveKind::Cone:
        Revolve(b, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 12);
        break;
    case PrimitiveKind::Plane:
        b.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
        break;
    case PrimitiveKind::Quad:
        b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
        break;
    }
    return std::move(b.out);
}

} // namespace render

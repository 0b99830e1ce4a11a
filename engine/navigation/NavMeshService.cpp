#include "engine/navigation/NavMeshService.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/CrowdPlan.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

namespace engine {
namespace {

constexpr int kMaxAgents = 128;
constexpr unsigned short kWalkFlag = 1;
// How far from the mesh a position may be and still find it.
constexpr float kSnapExtents[3] = {4, 8, 4};
constexpr float kArrival = 0.05f;
// Detour's obstacle avoidance settings by number: coarse for walkers with
// nobody close, fine (Detour's default) for those with someone close.
constexpr unsigned char kCoarseAvoidance = 0, kFineAvoidance = 3;

// Starts inside out, so the first Add sets both corners. A box that never gets a point overlaps
// nothing in DropBuriedBottoms, because its lo of 1e30 is not below another piece's hi.
struct Box {
    Vec3 lo{1e30f}, hi{-1e30f};
    void Add(const Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    int Vertex(const Vec3& p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vec3 At(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }
    // Winds the triangle so that its normal points away from inside (or up).
    void Triangle(int a, int b, int c, const Vec3& inside, bool upward) {
        // Only the sign of the test counts, so the normal is not normalized. For a box, the
        // centroid minus the middle points outwards; a negative dot product means the winding
        // faces in, and swapping b and c turns it. Recast reads the slope from this normal, so a
        // floor wound the wrong way would not be walkable.
        const Vec3 n = glm::cross(At(b) - At(a), At(c) - At(a));
        const bool flip = upward ? n.y < 0 : glm::dot(n, (At(a) + At(b) + At(c)) / 3.0f - inside) < 0;
        tris.insert(tris.end(), {a, flip ? c : b, flip ? b : c});
    }
};

// Corners of a local box in world space.
std::array<Vec3, 8> Corners(const Transform& t, const Vec3& center, const Vec3& size) {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side in x, y and z. Corner 5 is binary 101, so it sits at
        // (0.5, -0.5, 0.5) times size. kFaces and Upright depend on this numbering.
        const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        out[i] = t.TransformPoint(center + sign * size);
    }
    return out;
}

// Corners with bit 1 clear are the box's bottom (local -y); face 2 is made of them.
constexpr int kBottomFace = 2;
// Each row goes round the edge of one face, so AddBox can split it along a diagonal. The windings
// do not all face outwards; Triangle corrects them. The row order matters, because kBottomFace
// finds the bottom's indices by it.
constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};

void AddBox(Geometry& g, const std::array<Vec3, 8>& c) {
    int idx[8];
    Vec3 mid(0);
    for (int i = 0; i < 8; ++i) {
        idx[i] = g.Vertex(c[i]);
        mid += c[i] / 8.0f;
    }
    for (const auto& f : kFaces) {
        g.Triangle(idx[f[0]], idx[f[1]], idx[f[2]], mid, false);
        g.Triangle(idx[f[0]], idx[f[2]], idx[f[3]], mid, false);
    }
}

// One floor collider's part of the geometry.
struct FloorPiece {
    Box bounds;
    size_t firstTri = 0;  // into Geometry::tris, in indices
    bool upright = false; // a box standing straight with a flat bottom
    float bottom = 0, top = 0;
};

// The bottom face of a floor slab that lies on the lowest level of the floor
// adds nothing to the mesh, yet it doubles the spans of the slab's whole
// footprint: it is dropped when nothing else of the floor reaches below the
// slab's top there and the slab is too thin for an agent to fit between its
// faces (so neither the clearance nor the ledge tests can tell).
void DropBuriedBottoms(Geometry& g, const std::vector<FloorPiece>& pieces, int walkableHeight,
                       int walkableClimb, float cellHeight) {
    float lowest = 1e30f;
    for (size_t i = 1; i < g.verts.size(); i += 3) {
        lowest = std::min(lowest, g.verts[i]);
    }
    // Goes from last to first: erasing indices shifts only the pieces after this one, which are
    // done already, so each firstTri still to be read stays right.
    for (size_t k = pieces.size(); k-- > 0;) {
        const FloorPiece& p = pieces[k];
        // Bottom and lowest come from the same stored floats, so they can be compared exactly. A
        // slab 0.5 thick with cells of 0.25 is 2 cells; with a climb of 1 and a walkableHeight of
        // 8, 3 is below 8 and it may lose its bottom. At 2 thick it is 8 cells, 9 is not below 8,
        // and the bottom stays.
        if (!p.upright || p.bottom != lowest ||
            static_cast<int>(std::ceil((p.top - p.bottom) / cellHeight)) + walkableClimb >= walkableHeight) {
            continue;
        }
        // Strict comparisons keep slabs that only share an edge apart. Pieces are compared by
        // their bounding boxes, so a turned neighbour may count as overlapping when it is not; the
        // bottom then simply stays.
        const bool alone = std::none_of(pieces.begin(), pieces.end(), [&](const FloorPiece& o) {
            return &o != &p && o.bounds.lo.y < p.top && o.bounds.lo.x < p.bounds.hi.x &&
                   o.bounds.hi.x > p.bounds.lo.x && o.bounds.lo.z < p.bounds.hi.z &&
                   o.bounds.hi.z > p.bounds.lo.z;
        });
        if (alone) {
            // A face has two triangles, 6 indices, so the bottom starts 2 * 6 = 12 indices into
            // the piece. The vertices stay, so no index needs renumbering and the bounds taken
            // from them in Build do not change.
            const auto first = g.tris.begin() + static_cast<std::ptrdiff_t>(p.firstTri + kBottomFace * 6);
            g.tris.erase(first, first + 6);
        }
    }
}

// Whether the corners make a box standing straight: each top corner right
// above its bottom one, and a flat bottom.
bool Upright(const std::array<Vec3, 8>& c) {
    // These are the corners with bit 1 clear, and i | 2 is the one above each. The comparisons are
    // exact, so a slightly tilted box fails and keeps its bottom face.
    for (int i : {0, 1, 4, 5}) {
        if (c[i].x != c[i | 2].x || c[i].z != c[i | 2].z || c[i].y != c[0].y || c[i | 2].y <= c[i].y) {
            return false;
        }
    }
    return true;
}

// Local box that holds the collider's shape (unscaled local units).
bool LocalBounds(const Collider& c, Vec3& center, Vec3& size) {
    const ShapeDesc d = c.Describe(Vec3(1));
    center = c.center;
    switch (d.kind) {
    case ShapeKind::Box:
        size = d.size;
        return true;
    case ShapeKind::Sphere:
        size = Vec3(2 * d.radius);
        return true;
    case ShapeKind::Capsule:
        size = Vec3(2 * d.radius);
        // A capsule shorter than its two caps is a sphere, so the height is at least the diameter.
        // Radius 0.5 and height 2 along axis 1 give a box of 1 by 2 by 1.
        size[d.axis] = std::max(d.height, 2 * d.radius);
        return true;
    case ShapeKind::Mesh:
        return false;
    }
    return false;
}

// Triggers block nothing, and characters, kinematic bodies and agents move: building their
// colliders in would leave a hole or a floor where they happened to stand.
bool IsStaticSolid(const Collider& c) {
    if (!c.isActiveAndEnabled() || c.isTrigger || dynamic_cast<const CharacterController*>(&c) != nullptr) {
        return false;
    }
    const GameObject& o = c.gameObject();
    return o.GetComponent<KinematicBody>() == nullptr && o.GetComponent<NavMeshAgent>() == nullptr;
}

// Recast and Detour objects must go back through their library's matching free function, so each
// type gets its own deleter. This primary template has no body, so Owned of a type not listed
// below does not compile.
template <class T> struct RecastPtr;
#define MILL_RECAST_PTR(T, FREE)                                                                             \
    template <> struct RecastPtr<T> {                                                                        \
        void operator()(T* p) const { FREE(p); }                                                             \
    };
MILL_RECAST_PTR(rcHeightfield, rcFreeHeightField)
MILL_RECAST_PTR(rcCompactHeightfield, rcFreeCompactHeightfield)
MILL_RECAST_PTR(rcContourSet, rcFreeContourSet)
MILL_RECAST_PTR(rcPolyMesh, rcFreePolyMesh)
MILL_RECAST_PTR(rcPolyMeshDetail, rcFreePolyMeshDetail)
MILL_RECAST_PTR(dtNavMesh, dtFreeNavMesh)
MILL_RECAST_PTR(dtNavMeshQuery, dtFreeNavMeshQuery)
MILL_RECAST_PTR(dtCrowd, dtFreeCrowd)
#undef MILL_RECAST_PTR
template <class T> using Owned = std::unique_ptr<T, RecastPtr<T>>;

Vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// One folder for the whole process, shared by every service. While it is empty, Build neither
// reads nor writes a cache file.
std::filesystem::path& CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}

bool& BakedMeshesUsed() {
    static bool used = true;
    return used;
}

// FNV-1a over raw bytes: cheap, and any change of the geometry changes the key.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T> void AddAll(const std::vector<T>& v) {
        // The length goes in first, so values that move from the end of one vector to the start of
        // the next still change the hashed bytes.
        const uint64_t n = v.size();
        Add(&n, sizeof n);
        Add(v.data(), v.size() * sizeof(T));
    }
};

// File layout: magic, key of the input, polygon count, data size, hash of the data, the data.
constexpr char kCacheMagic[8] = {'M', 'S', 'N', 'A', 'V', 'M', '0', '1'};
// Written and read as raw bytes: three 8-byte members, then two 4-byte ones, 32 bytes without
// padding. Changing a member changes the file format.
struct CacheHeader {
    char magic[8];
    uint64_t key;
    uint64_t dataHash;
    int32_t polys;
    int32_t size;
};

// The stored mesh for `key`, or empty when there is none or it does not check out.
std::vector<unsigned char> ReadCache(const std::filesystem::path& file, uint64_t key, int& polys) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader h{};
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        return {};
    }
    // Tested before the allocation, so a damaged size cannot ask for more than 64 MiB. The key
    // turns away a file made from other geometry or settings.
    if (std::memcmp(h.magic, kCacheMagic, sizeof kCacheMagic) != 0 || h.key != key || h.size <= 0 ||
        h.size > (64 << 20) || h.polys <= 0) {
        return {};
    }
    std::vector<unsigned char> data(static_cast<size_t>(h.size));
    // The data must end exactly where the header says: a short file fails the read, and peek finds
    // extra bytes.
    if (!in.read(reinterpret_cast<char*>(data.data()), h.size) || in.peek() != EOF) {
        return {};
    }
    // Catches damage that leaves the length right. polys is set only after this, so a failed read
    // leaves the caller's value alone.
    Hash check;
    check.Add(data.data(), data.size());
    if (check.value != h.dataHash) {
        return {};
    }
    polys = h.polys;
    return data;
}

// Written beside and renamed over, so a crash never leaves half a file under the name.
bool WriteCache(const std::filesystem::path& file, uint64_t key, const unsigned char* data, int size,
                int polys) {
    CacheHeader h{};
    std::memcpy(h.magic, kCacheMagic, sizeof kCacheMagic);
    h.key = key;
    Hash check;
    check.Add(data, static_cast<size_t>(size));
    h.dataHash = check.value;
    h.polys = polys;
    h.size = size;
    std::error_code ec;
    // A folder that cannot be made shows up as a failed write below, so ec is not tested here.
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = std::filesystem::path(file).concat(".tmp");
    {
        // The end of the block closes the stream before the rename, which some systems refuse for
        // an open file. One test covers opening and both writes, because a failed stream stays
        // failed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data), size);
        if (!out) {
            Log::Warning("Navigation mesh: cannot write " + file.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Warning("Navigation mesh: cannot write " + file.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

void NavMeshService::SetCacheFolder(const std::filesystem::path& folder) {
    CacheFolder() = folder;
}

void NavMeshService::UseBakedMeshes(bool use) {
    BakedMeshesUsed() = use;
}

std::filesystem::path NavMeshService::BakedFile(const std::filesystem::path& sceneFile) {
    // For example, levels/one.scene gives levels/one.navmesh. Build checks such a file by key like
    // a cache file and passes over it once the geometry has changed.
    return std::filesystem::path(sceneFile).replace_extension(".navmesh");
}

struct NavMeshService::Impl {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    Owned<dtCrowd> crowd;
    dtQueryFilter filter;
    bool attempted = false;
    // Every agent at rest, and the last crowd step moved none of them: the
    // next step would change nothing either.
    bool settled = false;
    int polys = 0;
    uint64_t key = 0;                   // of the geometry the mesh is made from
    std::vector<unsigned char> asBuilt; // the mesh's data before Detour took it

    bool Nearest(const Vec3& p, dtPolyRef& ref, Vec3& out) const {
        if (!query) {
            return false;
        }
        float nearest[3];
        const float at[3] = {p.x, p.y, p.z};
        // Detour can succeed with a ref of 0 when no polygon lies in the search box, so both are
        // tested. On failure out is untouched.
        if (dtStatusFailed(query->findNearestPoly(at, kSnapExtents, &filter, &ref, nearest)) || ref == 0) {
            return false;
        }
        out = V(nearest);
        return true;
    }
};

NavMeshService::NavMeshService(World& w) : Service(w), impl(std::make_unique<Impl>()) {
    // Polygons without this flag are passed over by Nearest and by FindPath; Build sets it on the
    // walkable ones.
    impl->filter.setIncludeFlags(kWalkFlag);
}

NavMeshService::~NavMeshService() {
    // Agents may outlive the service. Clearing their pointer keeps their destructor and OnDisable
    // from calling a dead object; the crowd itself goes with impl.
    for (NavMeshAgent* a : agents) {
        a->service = nullptr;
        a->crowdIndex = -1;
    }
}

bool NavMeshService::built() const {
    return impl->mesh != nullptr;
}

int NavMeshService::polygonCount() const {
    return impl->polys;
}

void NavMeshService::SceneLoaded() {
    Build();
}

void NavMeshService::SceneUnloading() {
    // The old mesh stays until the next Build. Clearing the flag lets FrameStep or SetDestination
    // start one if SceneLoaded has not.
    impl->attempted = false;
}

namespace {

// What the mesh is made from: the floor under the surfaces and the boxes cut out of it.
struct NavSources {
    Geometry floor;
    std::vector<FloorPiece> pieces;
    std::vector<Box> obstacles;
};

// One collider of a surface as floor: a box's faces or a mesh's triangles.
void AddFloorPiece(const Collider& c, NavSources& out) {
    Geometry& floor = out.floor;
    FloorPiece& piece = out.pieces.emplace_back();
    piece.firstTri = floor.tris.size();
    const size_t firstVert = floor.verts.size() / 3;
    Vec3 center, size;
    if (LocalBounds(c, center, size)) {
        const auto corners = Corners(c.transform(), center, size);
        AddBox(floor, corners);
        piece.upright = Upright(corners);
        piece.bottom = corners[0].y;
        piece.top = std::max({corners[2].y, corners[3].y, corners[6].y, corners[7].y});
    } else if (const auto* verts = c.MeshVertices(); verts != nullptr && c.MeshTriangles() != nullptr) {
        const auto& tris = *c.MeshTriangles();
        const int base = static_cast<int>(floor.verts.size() / 3);
        for (const Vec3& v : *verts) {
            floor.Vertex(c.transform().TransformPoint(v));
        }
        const int n = static_cast<int>(verts->size());
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (std::min({tris[i], tris[i + 1], tris[i + 2]}) >= 0 &&
                std::max({tris[i], tris[i + 1], tris[i + 2]}) < n) {
                floor.Triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], Vec3(0), true);
            }
        }
    }
    for (size_t v = firstVert; v < floor.verts.size() / 3; ++v) {
        piece.bounds.Add(floor.At(static_cast<int>(v)));
    }
}

Box BoundsOf(const Collider& c) {
    Box b;
    Vec3 center, size;
    if (LocalBounds(c, center, size)) {
        for (const Vec3& p : Corners(c.transform(), center, size)) {
            b.Add(p);
        }
    } else if (const auto* verts = c.MeshVertices()) {
        for (const Vec3& v : *verts) {
            b.Add(c.transform().TransformPoint(v));
        }
    }
    return b;
}

// Floor: solid colliders under a surface. Obstacles: other static solids
// and obstacle boxes.
NavSources CollectSources(Scene& scene, const std::vector<NavMeshSurface*>& surfaces) {
    NavSources out;
    std::vector<const Collider*> onSurface;
    auto isFloor = [&](const Collider* c) {
        return std::find(onSurface.begin(), onSurface.end(), c) != onSurface.end();
    };
    for (const NavMeshSurface* s : surfaces) {
        for (const Collider* c : s->gameObject().GetComponentsInChildren<Collider>()) {
            if (IsStaticSolid(*c) && !isFloor(c)) {
                onSurface.push_back(c);
                AddFloorPiece(*c, out);
            }
        }
    }
    for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (IsStaticSolid(*c) && !isFloor(c)) {
            out.obstacles.push_back(BoundsOf(*c));
        }
    }
    for (const NavMeshObstacle* o : scene.FindObjectsOfType<NavMeshObstacle>()) {
        if (o->isActiveAndEnabled()) {
            Box b;
            for (const Vec3& p : Corners(o->transform(), o->center, o->size)) {
                b.Add(p);
            }
            out.obstacles.push_back(b);
        }
    }
    return out;
}

// The key covers everything the mesh is made from.
uint64_t SourceKey(const NavMeshSettings& s, const NavSources& sources) {
    Hash key;
    key.Add(kCacheMagic, sizeof kCacheMagic);
    const float settings[6] = {s.agentRadius, s.agentHeight, s.agentClimb,
                               s.maxSlope,    s.cellSize,    s.cellHeight};
    key.Add(settings, sizeof settings);
    key.AddAll(sources.floor.verts);
    key.AddAll(sources.floor.tris);
    for (const Box& b : sources.obstacles) {
        key.Add(&b.lo.x, 3 * sizeof(float));
        key.Add(&b.hi.x, 3 * sizeof(float));
    }
    return key.value;
}

rcConfig RecastConfig(const NavMeshSettings& s, const Geometry& floor, int walkableHeight,
                      int walkableClimb) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = walkableHeight;
    cfg.walkableClimb = walkableClimb;
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(floor.verts.data(), static_cast<int>(floor.verts.size() / 3), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The walkable cells: the floor rasterized and filtered, the obstacles cut
// out, eroded by the agent's radius. Null where Recast cannot build it.
Owned<rcCompactHeightfield> WalkableCells(rcContext& ctx, const rcConfig& cfg, const NavMeshSettings& s,
                                          const NavSources& sources) {
    const Geometry& floor = sources.floor;
    const int nverts = static_cast<int>(floor.verts.size() / 3);
    const int ntris = static_cast<int>(floor.tris.size() / 3);
    Owned<rcHeightfield> hf(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("Navigation mesh: the walkable area is too large to build");
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floor.verts.data(), nverts, floor.tris.data(),
                            ntris, areas.data());
    rcRasterizeTriangles(&ctx, floor.verts.data(), nverts, floor.tris.data(), areas.data(), ntris, *hf,
                         cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return nullptr;
    }
    // Cut obstacles first so that eroding by the agent radius keeps agents
    // clear of them as well as of edges.
    for (const Box& b : sources.obstacles) {
        const float lo[3] = {b.lo.x, b.lo.y - s.agentClimb, b.lo.z};
        const float hi[3] = {b.hi.x, b.hi.y, b.hi.z};
        rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
    }
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    return chf;
}

// Detour's mesh data from Recast's polygons (dtAlloc'd; the caller owns it).
bool DetourData(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const rcConfig& cfg,
                const NavMeshSettings& s, unsigned char*& data, int& size) {
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("Navigation mesh: too many vertices for one mesh");
        return false;
    }
    return true;
}

// Regions, contours, then the polygon mesh and its detail, from the walkable
// cells; false when a step fails or no polygon is left.
bool PolygonMeshes(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, rcPolyMesh& pmesh,
                   rcPolyMeshDetail& dmesh) {
    rcBuildDistanceField(&ctx, chf);
    rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh) ||
        pmesh.npolys == 0) {
        return false;
    }
    for (int i = 0; i < pmesh.npolys; ++i) {
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }
    return true;
}

} // namespace

void NavMeshService::Reset() {
    for (NavMeshAgent* a : agents) {
        Unplace(*a);
    }
    impl->crowd.reset();
    impl->query.reset();
    impl->mesh.reset();
    impl->polys = 0;
    impl->attempted = true;
    fromCache = false;
    fromBake = false;
}

bool NavMeshService::ReadStored(const std::filesystem::path& file, uint64_t key) {
    int polys = 0;
    std::vector<unsigned char> stored = ReadCache(file, key, polys);
    if (stored.empty()) {
        return false;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(stored.size()), DT_ALLOC_PERM));
    std::memcpy(data, stored.data(), stored.size());
    return Finish(data, static_cast<int>(stored.size()), polys);
}

bool NavMeshService::Build() {
    Reset();
    Scene& scene = world.scene();
    const auto surfaces = scene.FindObjectsOfType<NavMeshSurface>();
    if (!surfaces.empty()) {
        const NavMeshSurface& s = *surfaces.front();
        current = {s.agentRadius,
                   s.agentHeight,
                   s.agentClimb,
                   s.maxSlope,
                   std::max(s.cellSize, 0.02f),
                   std::max(s.cellHeight, 0.01f)};
    }
    NavSources sources = CollectSources(scene, surfaces);
    if (sources.floor.tris.empty()) {
        return false;
    }
    const NavMeshSettings& s = current;
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    DropBuriedBottoms(sources.floor, sources.pieces, walkableHeight, walkableClimb, s.cellHeight);

    impl->key = SourceKey(s, sources);
    const std::filesystem::path cacheFile =
        CacheFolder().empty() ? std::filesystem::path{} : CacheFolder() / CacheFileName();
    if (!cacheFile.empty() && ReadStored(cacheFile, impl->key)) {
        fromCache = true;
        return true;
    }
    // Baked with the content: a first start needs no build either.
    if (BakedMeshesUsed() && !world.currentSceneFile().empty() &&
        ReadStored(BakedFile(world.content().ResolvePath(world.currentSceneFile())), impl->key)) {
        fromBake = true;
        return true;
    }

    rcContext ctx(false);
    const rcConfig cfg = RecastConfig(s, sources.floor, walkableHeight, walkableClimb);
    Owned<rcCompactHeightfield> chf = WalkableCells(ctx, cfg, s, sources);
    if (chf == nullptr) {
        return false;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!PolygonMeshes(ctx, cfg, *chf, *pmesh, *dmesh)) {
        return false;
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (!DetourData(*pmesh, *dmesh, cfg, s, data, size)) {
        return false;
    }
    if (!cacheFile.empty()) {
        WriteCache(cacheFile, impl->key, data, size, pmesh->npolys);
    }
    return Finish(data, size, pmesh->npolys);
}

// Takes the mesh data (freed with the mesh) and makes the query and the crowd on it.
bool NavMeshService::Finish(unsigned char* data, int size, int polys) {
    const NavMeshSettings& s = current;
    // Detour links the polygons inside the data it is given: a copy keeps it as built.
    std::vector<unsigned char> asBuilt(data, data + size);
    Owned<dtNavMesh> mesh(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    Owned<dtCrowd> crowd(dtAllocCrowd());
    if (dtStatusFailed(query->init(mesh.get(), 4096)) ||
        !crowd->init(kMaxAgents, std::max(2.0f, s.agentRadius), mesh.get())) {
        return false;
    }
    // One sample ring round the desired velocity, one level deep (the fine
    // one keeps Detour's default: two rings, five levels).
    dtObstacleAvoidanceParams coarse = *crowd->getObstacleAvoidanceParams(kFineAvoidance);
    coarse.adaptiveDivs = 5;
    coarse.adaptiveRings = 2;
    coarse.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(kCoarseAvoidance, &coarse);
    impl->mesh = std::move(mesh);
    impl->query = std::move(query);
    impl->crowd = std::move(crowd);
    impl->polys = polys;
    impl->asBuilt = std::move(asBuilt);
    for (NavMeshAgent* a : agents) {
        Place(*a);
    }
    return true;
}

bool NavMeshService::SaveMesh(const std::filesystem::path& file) const {
    // Saves the copy taken before Detour linked the polygons, under the key of its own geometry,
    // so a later Build from the same input accepts it.
    return impl->mesh != nullptr && WriteCache(file, impl->key, impl->asBuilt.data(),
                                               static_cast<int>(impl->asBuilt.size()), impl->polys);
}

bool NavMeshService::SamplePosition(const Vec3& p, float maxDistance, Vec3& out) const {
    dtPolyRef ref = 0;
    Vec3 nearest;
    // Nearest looks only within kSnapExtents, so a larger maxDistance does not widen the search.
    // The distance is measured in 3D, height included.
    if (!impl->Nearest(p, ref, nearest) || glm::distance(nearest, p) > maxDistance) {
        return false;
    }
    out = nearest;
    return true;
}

std::vector<Vec3> NavMeshService::FindPath(const Vec3& from, const Vec3& to) const {
    dtPolyRef a = 0, b = 0;
    Vec3 pa, pb;
    if (!impl->Nearest(from, a, pa) || !impl->Nearest(to, b, pb)) {
        return {};
    }
    dtPolyRef path[256];
    int npath = 0;
    impl->query->findPath(a, b, &pa.x, &pb.x, &impl->filter, path, &npath, 256);
    // When b cannot be reached, or the search runs out of nodes or room, Detour gives a path to
    // the closest polygon it found. Requiring b at the end turns such a partial path into none.
    if (npath == 0 || path[npath - 1] != b) {
        return {};
    }
    float straight[256 * 3];
    int n = 0;
    // Pulls the corridor of polygons tight into turning points. The corners start at the snapped
    // point pa, not at from, and at most 256 fit.
    impl->query->findStraightPath(&pa.x, &pb.x, path, npath, straight, nullptr, nullptr, &n, 256);
    std::vector<Vec3> corners;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        corners.push_back(V(&straight[3 * i]));
    }
    return corners;
}

float NavMeshService::PathLength(const Vec3& from, const Vec3& to) const {
    const std::vector<Vec3> corners = FindPath(from, to);
    if (corners.empty()) {
        // Sets "no path" apart from a length of 0, which two equal points give.
        return -1;
    }
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

namespace {
// An agent at rest (no path, or arrived, and halted) steers nothing: without
// a target the crowd keeps its desired velocity at zero, and obstacle
// avoidance, which samples candidate velocities round it, is the greater part
// of a crowd step. It is still pushed out of the way of others. A walker
// avoids only when another agent is near (`crowded`): alone, the corridor
// keeps it off the walls, and avoidance would only blend its speed. With
// none close (`close`: within half the query range) a coarse sampling does.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, bool atRest, bool crowded = false, bool close = false) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!atRest) {
        p.updateFlags |= DT_CROWD_SEPARATION;
    }
    if (!atRest && crowded) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = close ? kFineAvoidance : kCoarseAvoidance;
    p.separationWeight = 2;
    return p;
}

// Dropping the target alone would let the agent coast until its acceleration limit had slowed it;
// zero velocities stop it at once.
void Halt(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
}
} // namespace

// Must not be called twice for one agent; OnEnable tests the service pointer for that. If placing
// fails, the agent stays listed and FrameStep tries again.
void NavMeshService::Add(NavMeshAgent& a) {
    agents.push_back(&a);
    a.service = this;
    Place(a);
}

void NavMeshService::Remove(NavMeshAgent& a) {
    // Leaves goal and pathSet as they are, so an agent that is disabled and enabled again walks
    // on.
    Unplace(a);
    std::erase(agents, &a);
    a.service = nullptr;
}

void NavMeshService::Place(NavMeshAgent& a) {
    if (a.crowdIndex >= 0 || !impl->crowd) {
        return;
    }
    dtPolyRef ref = 0;
    Vec3 at;
    if (!impl->Nearest(a.transform().position(), ref, at)) {
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(a, false);
    a.crowdIndex = impl->crowd->addAgent(&at.x, &params);
    if (a.crowdIndex < 0) {
        Log::Warning("Navigation: too many agents, '" + a.gameObject().name + "' stays put");
        return;
    }
    impl->settled = false;
    a.still = false;
    a.transform().SetPosition(at);
    a.placed = at;
    a.shown = a.transform().position();
    if (a.pathSet && !a.arrived) {
        SetDestination(a, a.goal);
    }
}

void NavMeshService::Unplace(NavMeshAgent& a) {
    if (a.crowdIndex >= 0 && impl->crowd) {
        impl->crowd->removeAgent(a.crowdIndex);
        impl->settled = false;
    }
    a.crowdIndex = -1;
    a.currentVelocity = Vec3(0);
}

bool NavMeshService::SetDestination(NavMeshAgent& a, const Vec3& target) {
    // Serves calls made before the first FrameStep or after a scene was unloaded. Place then gives
    // an agent without a crowd slot another try.
    if (!impl->attempted) {
        Build();
    }
    Place(a);
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (a.crowdIndex < 0 || !impl->Nearest(target, ref, nearest) ||
        !impl->crowd->requestMoveTarget(a.crowdIndex, ref, &nearest.x)) {
        return false;
    }
    // Stores the snapped point, so the distance can fall to 0 even for a target off the mesh.
    // After a failure above, the earlier goal still stands.
    a.goal = nearest;
    a.pathSet = true;
    a.arrived = false;
    return true;
}

void NavMeshService::ResetPath(NavMeshAgent& a) {
    a.pathSet = false;
    a.arrived = false;
    a.currentVelocity = Vec3(0);
    if (a.crowdIndex >= 0) {
        impl->crowd->resetMoveTarget(a.crowdIndex);
        Halt(*impl->crowd->getEditableAgent(a.crowdIndex));
    }
}

float NavMeshService::RemainingDistance(const NavMeshAgent& a) const {
    if (!a.pathSet) {
        return 0;
    }
    // On arrival the crowd's target was dropped, and an unplaced agent has no corners, so the
    // straight distance is used.
    if (a.crowdIndex < 0 || a.arrived) {
        return glm::distance(a.transform().position(), a.goal);
    }
    const dtCrowdAgent& ag = *impl->crowd->getAgent(a.crowdIndex);
    // The crowd works out corners during its update, so just after a request there may be none
    // yet.
    if (ag.ncorners == 0) {
        return glm::distance(V(ag.npos), a.goal);
    }
    float d = glm::distance(V(ag.npos), V(&ag.cornerVerts[0]));
    for (int i = 1; i < ag.ncorners; ++i) {
        d += glm::distance(V(&ag.cornerVerts[3 * (i - 1)]), V(&ag.cornerVerts[3 * i]));
    }
    // The crowd lists only the next few corners. If the last is not the end, the rest counts as a
    // straight line: 2 to the first corner, 3 to the second and 10 on to the goal give 15, a low
    // estimate when more turns follow.
    if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        d += glm::distance(V(&ag.cornerVerts[3 * (ag.ncorners - 1)]), a.goal);
    }
    return d;
}

bool NavMeshService::GatherMembers(std::vector<CrowdMember>& members, std::vector<bool>& atRestNow) {
    bool allAtRest = true;
    members.reserve(agents.size());
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex >= 0 && glm::distance(a->transform().position(), a->placed) > 1e-3f) {
            Unplace(*a); // moved by code: start again from there
        }
        Place(*a);
        if (a->crowdIndex >= 0) {
            const dtCrowdAgent& ag = *impl->crowd->getAgent(a->crowdIndex);
            const bool atRest = (!a->pathSet || a->arrived) && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
                                dtVlenSqr(ag.vel) == 0 && dtVlenSqr(ag.dvel) == 0;
            const bool unmoved = a->transform().position() == a->shown;
            allAtRest = allAtRest && atRest && unmoved;
            const dtCrowdAgentParams params = ParamsOf(*a, atRest);
            impl->crowd->updateAgentParameters(a->crowdIndex, &params);
            members.push_back({V(ag.npos), params.radius, params.height, params.collisionQueryRange,
                               params.maxSpeed,
                               atRest && unmoved && a->still && ag.state == DT_CROWDAGENT_STATE_WALKING});
            atRestNow.push_back(atRest);
        }
    }
    return allAtRest;
}

void NavMeshService::StepCrowd(const std::vector<CrowdMember>& members, const std::vector<bool>& atRestNow,
                               const std::vector<bool>& leftOut, float dt) {
    const std::vector<bool> crowded = WithOthersNear(members);
    const std::vector<bool> close = WithOthersNear(members, 0.5f);
    auto forLeftOut = [&](auto&& f) {
        size_t k = 0;
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex >= 0 && leftOut[k++]) {
                f(*impl->crowd->getEditableAgent(a->crowdIndex));
            }
        }
    };
    size_t m = 0;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex >= 0 && !atRestNow[m] && crowded[m]) {
            const dtCrowdAgentParams params = ParamsOf(*a, false, true, close[m]);
            impl->crowd->updateAgentParameters(a->crowdIndex, &params);
        }
        m += a->crowdIndex >= 0 ? 1 : 0;
    }
    forLeftOut([&](dtCrowdAgent& ag) {
        ag.state = DT_CROWDAGENT_STATE_INVALID;
        ag.targetReplanTime += dt;
    });
    impl->crowd->update(dt, nullptr);
    forLeftOut([](dtCrowdAgent& ag) { ag.state = DT_CROWDAGENT_STATE_WALKING; });
}

void NavMeshService::ReadBack(const std::vector<bool>& leftOut, float dt) {
    size_t k = 0;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0 || leftOut[k++]) {
            continue;
        }
        dtCrowdAgent& ag = *impl->crowd->getEditableAgent(a->crowdIndex);
        // No corners left: the crowd has dropped the last one as reached.
        const bool atEnd = ag.ncorners == 0 ? ag.targetState == DT_CROWDAGENT_TARGET_VALID
                                            : (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        if (a->pathSet && !a->arrived && atEnd &&
            RemainingDistance(*a) <= std::max(a->stoppingDistance, kArrival)) {
            a->arrived = true;
            impl->crowd->resetMoveTarget(a->crowdIndex);
            Halt(ag);
        }
        const Vec3 pos = V(ag.npos);
        a->still = pos == a->placed;
        impl->settled = impl->settled && a->still;
        a->currentVelocity = a->arrived ? Vec3(0) : V(ag.vel);
        Transform& t = a->transform();
        t.SetPosition(pos);
        a->placed = pos;
        a->shown = t.position();
        const Vec3 flat(a->currentVelocity.x, 0, a->currentVelocity.z);
        if (glm::length(flat) > 1e-3f) {
            t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(glm::normalize(flat)),
                                              a->angularSpeed * dt));
        }
    }
}

void NavMeshService::FrameStep() {
    if (agents.empty()) {
        return;
    }
    if (!impl->attempted) {
        Build();
    }
    if (!impl->crowd) {
        return;
    }
    const float dt = Time::deltaTime();
    std::vector<CrowdMember> members;
    std::vector<bool> atRestNow;
    const bool allAtRest = GatherMembers(members, atRestNow);
    if (dt <= 0) {
        return;
    }
    if (allAtRest && impl->settled) {
        // What the step would have done: only the replanning clocks run.
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex >= 0) {
                impl->crowd->getEditableAgent(a->crowdIndex)->targetReplanTime += dt;
            }
        }
        return;
    }
    // Agents at rest that no one comes near sit the step out (the crowd
    // steps only walking agents), as the whole crowd does once settled.
    const std::vector<bool> leftOut = RestingOutOfReach(members, dt);
    StepCrowd(members, atRestNow, leftOut, dt);
    impl->settled = allAtRest;
    ReadBack(leftOut, dt);
}

} // namespace engine

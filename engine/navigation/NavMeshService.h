#pragma once
// Builds the navigation mesh from the scene's walkable surfaces and their
// obstacles when a scene is loaded, and moves the agents over it as one
// crowd each frame.
#include "engine/core/Math.h"
#include "engine/core/Service.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
struct CrowdMember;

struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;
    float maxSlope = 45;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

class NavMeshService : public Service {
public:
    explicit NavMeshService(World& w);
    ~NavMeshService() override;

    void SceneLoaded() override;
    void SceneUnloading() override;
    void FrameStep() override;

    // Rebuilds the mesh from the live scene; false when nothing is walkable.
    // A mesh made before from the same geometry and settings is read back
    // instead: from the cache folder, or baked beside the scene's file (see
    // BakedFile). Every stored mesh is checked; a damaged or stale one is
    // ignored and the mesh is built (and cached) again.
    bool Build();
    // Process-wide; empty (the default) keeps no cache.
    static void SetCacheFolder(const std::filesystem::path& folder);
    static const char* CacheFileName() { return "navmesh.cache"; }
    // Process-wide, on by default; off makes Build ignore baked meshes (for baking).
    static void UseBakedMeshes(bool use);
    // Where the mesh of a scene file is baked: beside it, as <name>.navmesh.
    static std::filesystem::path BakedFile(const std::filesystem::path& sceneFile);
    // Writes the current mesh with the key of its geometry in the stored-mesh
    // format; false when there is no mesh or the file cannot be written.
    bool SaveMesh(const std::filesystem::path& file) const;
    // Whether the last Build read its mesh from the cache folder, or from the
    // scene's baked mesh.
    bool loadedFromCache() const { return fromCache; }
    bool loadedFromBake() const { return fromBake; }
    bool built() const;
    const NavMeshSettings& settings() const { return current; }
    int polygonCount() const;

    // Nearest point of the mesh within reach of p.
    bool SamplePosition(const Vec3& p, float maxDistance, Vec3& out) const;
    // Corners of the shortest path on the mesh, from the mesh point nearest
    // `from` to the one nearest `to`; empty when there is none.
    std::vector<Vec3> FindPath(const Vec3& from, const Vec3& to) const;
    // Length of the shortest path, or a negative value when there is none.
    float PathLength(const Vec3& from, const Vec3& to) const;

private:
    friend class NavMeshAgent;
    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Place(NavMeshAgent& a);
    void Unplace(NavMeshAgent& a);
    bool SetDestination(NavMeshAgent& a, const Vec3& target);
    void ResetPath(NavMeshAgent& a);
    float RemainingDistance(const NavMeshAgent& a) const;
    // A frame's steps. Places every agent and sets its parameters: the
    // crowd's view of each and whether it is at rest; true when all rest.
    bool GatherMembers(std::vector<CrowdMember>& members, std::vector<bool>& atRestNow);
    // Steps the crowd, walkers with others near avoiding, without those left out.
    void StepCrowd(const std::vector<CrowdMember>& members, const std::vector<bool>& atRestNow,
                   const std::vector<bool>& leftOut, float dt);
    // Arrival, place and turn of each agent the step moved.
    void ReadBack(const std::vector<bool>& leftOut, float dt);

    struct Impl;
    std::unique_ptr<Impl> impl;
    bool Finish(unsigned char* data, int size, int polys);
    // Drops the mesh, its query and crowd, and the agents' places on it.
    void Reset();
    // The mesh stored in `file` under `key`, if it is there and sound.
    bool ReadStored(const std::filesystem::path& file, uint64_t key);

    NavMeshSettings current;
    std::vector<NavMeshAgent*> agents;
    bool fromCache = false;
    bool fromBake = false;
};

} // namespace engine

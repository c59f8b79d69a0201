// Released-resource lists. They live for the whole process (never destroyed), so a mesh freed
// during static destruction still finds them.
#include "engine/render/GpuResources.h"

#include <atomic>
#include <mutex>

namespace engine::GpuResources {

namespace {
struct Lists {
    std::mutex mutex;
    std::vector<uint64_t> meshes, textures;
};
std::atomic<bool> g_tracking{false};
Lists& Get() {
    static Lists* lists = new Lists;
    return *lists;
}
} // namespace

void NoteReleased(Kind kind, uint64_t uid) {
    if (!g_tracking.load(std::memory_order_relaxed)) return;
    Lists& l = Get();
    std::lock_guard lock(l.mutex);
    (kind == Kind::mesh ? l.meshes : l.textures).push_back(uid);
}

void SetTracking(bool on) {
    g_tracking = on;
    if (!on) {
        Lists& l = Get();
        std::lock_guard lock(l.mutex);
        l.meshes.clear();
        l.textures.clear();
    }
}

void TakeReleased(std::vector<uint64_t>& meshes, std::vector<uint64_t>& textures) {
    Lists& l = Get();
    std::lock_guard lock(l.mutex);
    meshes.insert(meshes.end(), l.meshes.begin(), l.meshes.end());
    textures.insert(textures.end(), l.textures.begin(), l.textures.end());
    l.meshes.clear();
    l.textures.clear();
}

} // namespace engine::GpuResources

// Merged static geometry: one mesh per material and layer for a whole tree (a track segment with
// its rails, sleepers, walls and houses), so a full track stays within a few hundred draw calls.
// The merged pieces keep track of where they came from: a piece whose renderer is hidden, or has
// been given another material or mesh, is left out of the merged draw (and draws on its own if it
// is still visible), so game code can keep switching renderers as it likes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer;

class StaticBatch : public Behaviour<StaticBatch, Renderer> {
public:
    struct Source {
        Ref<MeshRenderer> renderer;
        uint64_t meshUid = 0;
        uint32_t meshVersion = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    struct Group {
        MaterialRef material;
        int layer = 0;
        MeshRef mesh; ///< in this object's local space
        std::vector<Source> sources;
    };

    /// Merges every `MeshRenderer` marked `isStatic` in this object's tree (active or not, this
    /// object included) by material and layer, at their current poses relative to this object.
    /// Build a template once: its copies share the merged meshes. Building again starts over.
    /// Returns the number of merged meshes.
    int Build();
    /// Lets every merged renderer draw on its own again.
    void Clear();
    const std::vector<Group>& groups() const { return groups_; }

    /// Whether `source` of `group` is drawn by the merged mesh this frame.
    bool Covers(const Group& group, const Source& source) const;
    /// Calls `run(firstIndex, indexCount)` for each run of consecutive pieces of `group` the merged
    /// mesh draws this frame: one range each (usually the whole mesh is one run).
    template <class Run>
    void ForEachCoveredRun(const Group& group, Run&& run) const {
        uint32_t runStart = 0, runCount = 0;
        for (const Source& s : group.sources) {
            if (Covers(group, s)) {
                if (runCount == 0) runStart = s.firstIndex;
                runCount += s.indexCount;
                continue;
            }
            if (runCount) run(runStart, runCount);
            runCount = 0;
        }
        if (runCount) run(runStart, runCount);
    }

    Kind renderKind() const override { return Kind::batch; }

    /// Moves at every `Build` and `Clear` of any batch (the render world then looks again at
    /// what each batch covers).
    static uint32_t buildEpoch() { return buildEpoch_; }

private:
    static inline uint32_t buildEpoch_ = 0;
    std::vector<Group> groups_;
};

} // namespace engine

// The renderer's yardstick: the frame the render world built, drawn by the shortest GL code that
// can draw it. Every mesh and texture is on the GPU beforehand and every uniform location is
// known; each frame uploads the instances and the overlay and makes the draw calls in the
// frame's order, with the same programs, state changes where the material changes and the same
// instance attributes, and nothing else: no culling, sorting, batching or look-ups. What the
// renderer costs above it is its own overhead.
#pragma once

#include <memory>

#include "engine/render/RenderFrame.h"

class MinimalLoop {
public:
    /// Needs the current GL context. Prepares `frame` (below); the meshes, materials and textures
    /// of every prepared frame must outlive the loop.
    explicit MinimalLoop(const engine::RenderFrame& frame);
    ~MinimalLoop();
    MinimalLoop(const MinimalLoop&) = delete;
    MinimalLoop& operator=(const MinimalLoop&) = delete;

    /// The set-up for drawing `frame`, outside the timed part: uploads what is new, resolves every
    /// packet's GL names and copies the instances and overlays (a moving world changes them every
    /// frame, and a minimal loop would have its matrices at hand).
    void Prepare(const engine::RenderFrame& frame);
    /// One frame's GL calls into the window's framebuffer (the caller swaps).
    void Draw();
    /// Draw calls per frame (the renderer's count to compare with).
    int drawCalls() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

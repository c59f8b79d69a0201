// Base of every user-interface component. The UI system reads an object's components once per
// frame; the role bits tell it which kind each one is without a cast per kind.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

enum UiRole : uint32_t {
    kUiRect = 1u << 0,
    kUiGraphic = 1u << 1,
    kUiPointer = 1u << 2,
    kUiMask = 1u << 3,
    kUiCanvasGroup = 1u << 4,
    kUiLayout = 1u << 5,
    kUiCanvas = 1u << 6,
    kUiMeshEffect = 1u << 7,
    kUiScroll = 1u << 8,
    kUiSelectable = 1u << 9,
};

class UiComponent : public Component {
public:
    virtual uint32_t UiRoles() const = 0;
};

struct Vertex2D;

/// A component that changes a graphic's vertices after the graphic made them (gradients, shadows).
/// Positions are in screen pixels.
class UiMeshEffect : public UiComponent {
public:
    uint32_t UiRoles() const override { return kUiMeshEffect; }
    virtual void ModifyMesh(Vertex2D* vertices, size_t count) = 0;
};

} // namespace engine

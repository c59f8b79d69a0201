// Base of every user-interface component. The UI system reads an object's components once per
// frame; the role bits tell it which kind each one is without a cast per kind.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiState.h"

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
    UiComponent() { MarkUi(); }
    virtual uint32_t UiRoles() const = 0;
    /// Adds to `state` everything of this component that the UI system's layout and drawing
    /// read (public fields and the private state they depend on), after each layout and before
    /// the next. Asked only of the components the layout used. The default, for a class that
    /// does not say, makes every frame count as changed.
    virtual void AddUiState(UiState& state) const { state.Unknown(); }
};

/// The first (enabled or not, not destroyed) UI component of `object` with `role`, as `T` (which
/// must be the class that answers to that role), without a `dynamic_cast` per component.
template <class T>
T* FindUiComponent(const GameObject& object, uint32_t role) {
    for (Component* c : object.components())
        if (c->isUi() && (static_cast<UiComponent*>(c)->UiRoles() & role) && !c->isDestroyed())
            return static_cast<T*>(static_cast<UiComponent*>(c));
    return nullptr;
}

struct Vertex2D;

/// A component that changes a graphic's vertices after the graphic made them (gradients, shadows).
/// Positions are in screen pixels.
class UiMeshEffect : public UiComponent {
public:
    uint32_t UiRoles() const override { return kUiMeshEffect; }
    virtual void ModifyMesh(Vertex2D* vertices, size_t count) = 0;
};

} // namespace engine

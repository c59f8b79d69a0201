// The user-interface system: each frame it lays out every enabled canvas, sends the pointer to the
// topmost element that catches it (in its BeginFrame hook, so a click runs before the frame's
// Update), moves scroll views, and builds the 2D draw list the renderer asks for.
//
// Nothing changed, nothing done: while no object or component came, went, showed, hid or moved
// in the hierarchy, and every component the layout uses (rectangles, groups, layouts, masks,
// selectables, canvases: `UiComponent::AddUiState`, compared exactly) reads as it did before the
// last layout, the layout stands. A layout that changed what it reads (a fitting group growing to
// its new children) sees the change at the next look and runs again, as it would have run every
// frame. Graphics and mesh effects are not the layout's to read: what they read is looked at
// when drawing, element by element, and an element whose words and place (rectangle, screen
// transform, clip, opacity, scale) are those it was drawn with adds the triangles it added then;
// only the others draw anew. A draw list all of whose elements are unchanged is not built again.
//
// Touches: the topmost graphic with `raycastTarget` (or handler that catches without one) under
// the pointer takes the press; it goes to the nearest button, toggle, slider, scroll view or touch
// area at or above that element. A press that lands on a graphic with no handler above it goes
// nowhere (a dialog's backdrop shields what lies beneath). Hidden objects are neither drawn nor
// touched; masks clip both.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiState.h"

namespace engine {

class Canvas;
class CanvasGroup;
class LayoutGroup;
class Mask;
class Graphic;
class RectTransform;
class ScrollView;
class Selectable;
class UiMeshEffect;

class UiSystem : public System, public OverlaySource {
public:
    /// Registers with `engine` (and leaves it when destroyed).
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Distance in canvas units a press must travel to become a drag. = 12
    float dragThreshold = 12.0f;
    /// Every label's size is multiplied by this (a large-text setting); best-fit labels grow their
    /// largest size only, so a text that has no room keeps fitting its rectangle. = 1
    float textScale = 1.0f;
    /// False: lay out and draw every frame even when nothing changed (a check of the skipping).
    bool skipUnchangedFrames = true;

    // System and overlay hooks.
    int SystemOrder() const override { return -100; }
    void BeginFrame() override;
    const DrawList2D& BuildOverlay(int screenWidth, int screenHeight) override;
    int OverlayOrder() const override { return 100; }

    /// Lays every canvas out for a screen of that size now (BeginFrame and BuildOverlay do it),
    /// unless nothing it reads changed since the last layout.
    void Layout(Vec2 screenSize);
    /// Layouts run and draw lists built since start (frames that changed nothing skip both), and
    /// graphics that drew themselves anew in those lists (the rest added what they drew before).
    uint64_t layoutPassCount() const { return layoutPasses_; }
    uint64_t drawListBuildCount() const { return drawListBuilds_; }
    uint64_t graphicsDrawnCount() const { return graphicsDrawn_; }
    /// Elements laid out by those layouts (a change that cannot move what lies outside an
    /// element lays out that element's subtree alone).
    uint64_t elementsLaidOutCount() const { return elementsLaidOut_; }

    /// True when the current press (or the last one, after release) began on an element that
    /// catches touches other than a touch area: the swipe recogniser ignores such presses.
    bool pointerCapturedByUi() const { return capturedByUi_; }
    /// The handler the current press belongs to; null between presses.
    UiPointerHandler* pressedHandler() const { return pressActive_ ? pressHandler_.Get() : nullptr; }
    /// True when `screen` is over an element that catches touches, touch areas excluded.
    bool IsPointerOverUi(Vec2 screen) const;
    /// The object of the topmost element catching touches at `screen`, or null (last layout).
    GameObject* Raycast(Vec2 screen) const;

    GlyphAtlas& glyphAtlas() { return atlas_; }
    const DrawList2D& drawList() const { return drawList_; }
    size_t elementCount() const { return nodes_.size(); }

private:
    struct Node {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        UiPointerHandler* handler = nullptr;
        Selectable* selectable = nullptr;
        ScrollView* scroll = nullptr;
        UiMeshEffect* effect = nullptr;
        const CanvasGroup* group = nullptr;
        const LayoutGroup* layout = nullptr;
        const Mask* mask = nullptr;
        int parent = -1;
        uint32_t end = 0; // one past the last descendant
        Rect clip;        // screen clip of this element; width 0: none
        float alpha = 1;
        float canvasScale = 1;
        bool clippedOut = false;
        bool interactable = true;
        bool raycasts = true;
        bool drawGraphic = true;
    };
    struct Parent {
        int index = -1;
        Rect rect;
        Affine2 toScreen;
        Rect clip;
        bool clippedOut = false;
        float alpha = 1;
        bool interactable = true;
        bool raycasts = true;
    };
    void LayoutCanvases(Vec2 screen);
    void LayoutTree(GameObject* object, const Parent& parent, float scale, Vec2 screen);
    void WriteState(UiState& state, std::vector<uint32_t>& nodeWords) const; // adds to `state`
    int ChangedSubtree() const;
    bool LayoutSubtree(int root, Vec2 screen);
    void BuildEveryElement(float textScale);
    int HitTest(Vec2 screen) const;
    int HandlerNode(int node) const;
    int NodeOf(const UiPointerHandler* handler) const;
    bool IsOver(const UiPointerHandler* handler, Vec2 screen) const;
    PointerEventData EventFor(Vec2 position, int node) const;
    void ProcessPointer();
    void BeginPress(Vec2 position);
    void ContinuePress(Vec2 position);
    void EndPress(Vec2 position);

    Engine& engine_;
    GlyphAtlas atlas_;
    DrawList2D drawList_;
    UiPainter painter_{atlas_};
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;
    int64_t layoutCount_ = 0;

    // What the last layout and draw list were made from.
    UiState state_;        // as read now (scratch)
    UiState laidOutState_; // as read before the last layout, which was made from it
    std::vector<uint32_t> nodeWords_, laidOutNodeWords_; // where each node's words start
    std::vector<Node> tail_;                             // scratch of LayoutSubtree
    bool laidOut_ = false;
    uint64_t laidOutVersion_ = 0;
    Vec2 laidOutScreen_;
    uint64_t layoutPasses_ = 0, drawListBuilds_ = 0, graphicsDrawn_ = 0, elementsLaidOut_ = 0;

    // What each element of the last draw list built while skipping drew, and from what.
    struct Placement { // bits compared
        Affine2 toScreen;
        Rect rect, clip;
        float alpha = 0, canvasScale = 0;
    };
    struct Drawn {
        const Graphic* graphic = nullptr; // null: the element drew nothing
        const UiMeshEffect* effect = nullptr;
        Placement placement;
        uint32_t firstWord = 0, wordCount = 0;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstPiece = 0, pieceCount = 0;
        uint32_t firstIndex = 0;
        bool known = false; // it said what it reads
        bool same = false;  // (this frame) as it was drawn last
    };
    struct DrawCache {
        std::vector<Drawn> elements; // per node
        UiState words;               // graphics' and mesh effects' words
        std::vector<Vertex2D> vertices;
        std::vector<UiPainter::Piece> pieces;
        std::vector<uint32_t> indices;
    };
    DrawCache drawn_, drawing_; // the last list's, this one's
    bool drawnUsable_ = false;  // drawn_ holds the elements of drawList_, none of them stale
    uint64_t drawnVersion_ = 0, drawnLayoutPasses_ = 0;
    float drawnTextScale_ = 0;
    uint32_t drawnAtlasGeneration_ = 0;

    Ref<UiPointerHandler> pressHandler_;
    Vec2 pressPosition_, lastPosition_;
    float pressScale_ = 1;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool capturedByUi_ = false;
};

} // namespace engine

// The UI system's layout pass and draw list; the pointer lives in UiSystem_Pointer.cpp.
//
// [SECTION] Layout   [SECTION] Drawing
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

Rect ScreenBounds(const RectTransform& rt) {
    Vec2 c[4];
    rt.GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The clip inside `clip` (width 0: none) and a mask's screen `bounds`. False when nothing is left.
bool Intersect(const Rect& clip, const Rect& bounds, Rect& out) {
    if (!(bounds.width > 0 && bounds.height > 0)) return false;
    if (clip.width == 0) {
        out = bounds;
        return true;
    }
    const float x0 = std::max(clip.x, bounds.x), y0 = std::max(clip.y, bounds.y);
    const float x1 = std::min(clip.x + clip.width, bounds.x + bounds.width);
    const float y1 = std::min(clip.y + clip.height, bounds.y + bounds.height);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
}

UiSystem::~UiSystem() {
    engine_.RemoveSystem(this);
}

//-----------------------------------------------------------------------------
// [SECTION] Layout
//-----------------------------------------------------------------------------

void UiSystem::Layout(Vec2 screen) {
    if (!skipUnchangedFrames) {
        LayoutCanvases(screen);
        ++layoutPasses_;
        drawStale_ = true;
        laidOut_ = false;
        return;
    }
    const uint64_t version = engine_.hierarchyVersion();
    // The last layout's nodes name live components only while the hierarchy stands still.
    const bool comparable = laidOut_ && version == laidOutVersion_;
    if (comparable) {
        state_.Clear();
        WriteState(state_);
        if (screen == laidOutScreen_ && state_.Matches(laidOutState_)) return;
    }
    LayoutCanvases(screen);
    ++layoutPasses_;
    drawStale_ = true;
    // Kept: what this layout was made from. One that changes what it reads (a fitting group
    // measures its children by their last rectangles, an element syncs its Transform, a toggle
    // shows its check mark) finds the difference at the next look and runs again, until a layout
    // changes nothing. After a change of the hierarchy there is nothing to keep yet: the next
    // look lays out again.
    if (comparable && engine_.hierarchyVersion() == version) {
        std::swap(laidOutState_, state_);
    } else {
        laidOutState_.Clear();
        laidOutState_.Unknown();
    }
    laidOut_ = true;
    laidOutVersion_ = engine_.hierarchyVersion();
    laidOutScreen_ = screen;
}

void UiSystem::WriteState(UiState& s) const {
    for (const Canvas* c : canvases_) c->AddUiState(s);
    for (const Node& n : nodes_) {
        n.rect->AddUiState(s);
        if (n.graphic) n.graphic->AddUiState(s);
        if (n.selectable) n.selectable->AddUiState(s);
        if (n.effect) n.effect->AddUiState(s);
        if (n.group) n.group->AddUiState(s);
        if (n.layout) n.layout->AddUiState(s);
        if (n.mask) n.mask->AddUiState(s);
    }
}

void UiSystem::LayoutCanvases(Vec2 screen) {
    ++layoutCount_;
    nodes_.clear();
    // Root canvases only: a canvas inside another canvas's tree is laid out as part of it.
    canvases_.clear();
    for (Canvas* c : Canvas::Enabled()) {
        const Transform* parent = c->gameObject()->transform().parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        if (c->gameObject()->activeInHierarchy()) canvases_.push_back(c);
    }
    // Few canvases, and std::stable_sort would take a temporary buffer every frame: insertion sort.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            const Canvas* a = canvases_[j - 1];
            const Canvas* b = canvases_[j];
            const bool after = a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder
                                                                  : a->enableOrder() > b->enableOrder();
            if (!after) break;
            std::swap(canvases_[j - 1], canvases_[j]);
        }
    }
    for (Canvas* c : canvases_) {
        const float scale = c->ScaleFor(screen);
        c->scaleFactor_ = scale;
        LayoutTree(c->gameObject(), Parent{}, scale, screen);
    }
}

void UiSystem::LayoutTree(GameObject* object, const Parent& parent, float scale, Vec2 screen) {
    if (!object->activeInHierarchy()) return;
    Node node;
    RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    const LayoutGroup* layout = nullptr;
    bool masks = false;
    for (Component* c : object->components()) {
        if (!c->isUi() || !c->enabled()) continue;
        auto* ui = static_cast<UiComponent*>(c);
        const uint32_t roles = ui->UiRoles();
        if (roles & kUiRect) rt = static_cast<RectTransform*>(ui);
        if ((roles & kUiGraphic) && !node.graphic) node.graphic = static_cast<Graphic*>(ui);
        if ((roles & kUiPointer) && !node.handler) node.handler = static_cast<UiPointerHandler*>(ui);
        if ((roles & kUiSelectable) && !node.selectable) node.selectable = static_cast<Selectable*>(ui);
        if ((roles & kUiScroll) && !node.scroll) node.scroll = static_cast<ScrollView*>(ui);
        if ((roles & kUiMeshEffect) && !node.effect) node.effect = static_cast<UiMeshEffect*>(ui);
        if ((roles & kUiCanvasGroup) && !group) group = static_cast<const CanvasGroup*>(ui);
        if ((roles & kUiLayout) && !layout) layout = static_cast<const LayoutGroup*>(ui);
        if (roles & kUiMask) {
            masks = true;
            node.mask = static_cast<const Mask*>(ui);
            node.drawGraphic = node.mask->showMaskGraphic;
        }
    }
    if (!rt) return; // an object without a rectangle ends the interface tree

    node.alpha = parent.alpha;
    node.interactable = parent.interactable;
    node.raycasts = parent.raycasts;
    if (group) {
        const float a = Clamp01(group->alpha);
        node.alpha = group->ignoreParentGroups ? a : node.alpha * a;
        node.interactable = group->interactable && (group->ignoreParentGroups || node.interactable);
        node.raycasts = group->blocksRaycasts && (group->ignoreParentGroups || node.raycasts);
    }
    if (parent.index < 0) {
        rt->ComputeRootLayout(screen, scale, layoutCount_);
    } else {
        if (layout) layout->FitSize(*rt, {parent.rect.width, parent.rect.height});
        rt->ComputeLayout(parent.rect, parent.toScreen,
                          node.selectable ? node.selectable->visualScale() : 1.0f, layoutCount_);
    }
    if (node.selectable) node.selectable->UpdateLook(node.interactable);
    if (layout) layout->PlaceChildren(*rt);

    node.rect = rt;
    node.group = group;
    node.layout = layout;
    node.parent = parent.index;
    node.canvasScale = scale;
    node.clip = parent.clip;
    node.clippedOut = parent.clippedOut;
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);

    Parent forChildren;
    forChildren.index = index;
    forChildren.rect = rt->rect();
    forChildren.toScreen = rt->localToScreen();
    forChildren.clip = parent.clip;
    forChildren.clippedOut = parent.clippedOut;
    forChildren.alpha = node.alpha;
    forChildren.interactable = node.interactable;
    forChildren.raycasts = node.raycasts;
    if (masks && !parent.clippedOut)
        forChildren.clippedOut = !Intersect(parent.clip, ScreenBounds(*rt), forChildren.clip);
    for (Transform* child : object->transform().children())
        LayoutTree(child->gameObject(), forChildren, scale, screen);
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing
//-----------------------------------------------------------------------------

const DrawList2D& UiSystem::BuildOverlay(int screenWidth, int screenHeight) {
    Layout({static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    const float scaleOfText = textScale > 0 ? textScale : 1.0f;
    if (skipUnchangedFrames && !drawStale_ && scaleOfText == drawnTextScale_ &&
        atlas_.generation() == drawnAtlasGeneration_)
        return drawList_;
    const uint32_t generation = atlas_.generation();
    UiPainter& painter = painter_;
    painter.Reset(drawList_);
    for (const Node& n : nodes_) {
        if (!n.graphic || !n.drawGraphic || n.clippedOut || n.alpha <= 0.0f) continue;
        painter.SetClip(n.clip);
        UiGeometry g;
        g.toScreen = n.rect->localToScreen();
        g.rect = n.rect->rect();
        g.alpha = n.alpha;
        g.canvasScale = n.canvasScale;
        g.textScale = scaleOfText;
        const size_t first = drawList_.vertices.size();
        n.graphic->Populate(painter, g);
        if (n.effect && drawList_.vertices.size() > first)
            n.effect->ModifyMesh(drawList_.vertices.data() + first, drawList_.vertices.size() - first);
        painter.EndElement();
    }
    painter.Finish();
    ++drawListBuilds_;
    drawnTextScale_ = scaleOfText;
    drawnAtlasGeneration_ = atlas_.generation();
    // Labels drawn before the atlas started over point at glyphs it no longer holds.
    drawStale_ = drawnAtlasGeneration_ != generation;
    return drawList_;
}

} // namespace engine
